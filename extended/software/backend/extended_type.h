#pragma once
// The software backend's extended type: TSoftExtended, integer arithmetic only.

#include "extended/soft_extended.h"

namespace rotavix::internal {

using TExtended = TSoftExtended;

}  // namespace rotavix::internal
