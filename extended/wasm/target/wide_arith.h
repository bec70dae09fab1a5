#pragma once
// The software arithmetic's 128-bit product and division in WebAssembly,
// which has neither instruction: from 64-bit pieces (extended/wide_halves.h).

#include "extended/wide_halves.h"

namespace rotavix::internal {

using halves::DivideWide;
using halves::MulWide;

}  // namespace rotavix::internal
