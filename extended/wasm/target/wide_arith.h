#pragma once
// The software arithmetic's 128-bit product, division and shifts by a
// variable count in WebAssembly, which has none of them: from 64-bit pieces
// (extended/wide_halves.h).

#include "extended/wide_halves.h"

namespace rotavix::internal {

using halves::DivideWide;
using halves::MulWide;
using halves::ShiftLeftWide;
using halves::ShiftRightWide;

}  // namespace rotavix::internal
