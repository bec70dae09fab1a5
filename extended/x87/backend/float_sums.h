#pragma once
// The x87 backend's SumOfProducts, SumOfFloats, SignOfDifference and
// SignedHalf (extended/float_sums.h): the written order on the unit.

#include "extended/extended.h"
#include "extended/written_order.h"

namespace rotavix::internal {

template <written::TSubtract Subtract, int TwoPower = 0, std::size_t N>
inline TExtended SumOfProducts(const float (&a)[N], const float (&b)[N]) {
    return written::SumOfProducts<TExtended, Subtract, TwoPower>(a, b);
}
template <written::TSubtract Subtract, std::size_t N>
inline TExtended SumOfFloats(const float (&a)[N]) {
    return written::SumOfFloats<TExtended, Subtract>(a);
}
inline written::TDifferenceSign SignOfDifference(float a, float b) { return written::SignOfDifference<TExtended>(a, b); }
inline TExtended SignedHalf(TExtended root, float sign) { return written::SignedHalf(root, sign); }

}  // namespace rotavix::internal
