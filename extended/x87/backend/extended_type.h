#pragma once
// The x87 backend's extended type: long double, which the processor computes in.

#include <cfloat>

namespace rotavix::internal {

static_assert(LDBL_MANT_DIG == 64, "the x87 backend needs long double in the x87 80-bit format");

using TExtended = long double;

}  // namespace rotavix::internal
