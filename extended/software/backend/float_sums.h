#pragma once
// The software backend's SumOfProducts, SumOfFloats, SignOfDifference and
// SignedHalf (extended/float_sums.h): the exact shortcuts of soft_float_sums.h.

#include "extended/soft_float_sums.h"

namespace rotavix::internal {

using soft::SignedHalf;
using soft::SignOfDifference;
using soft::SumOfFloats;
using soft::SumOfProducts;

}  // namespace rotavix::internal
