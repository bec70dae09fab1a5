#pragma once
// The x87 backend's SumOfProducts, SumOfFloats, SignOfDifference,
// SignedHalf, StoreScaledFloat and StoreRotationMatrix (extended/float_sums.h):
// the written order on the unit.

#include "backend/float_store.h"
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
inline void StoreScaledFloat(float& field, float a, double b) {
    StoreFloat(field, written::ScaledFloat<TExtended>(a, b));
}
// The matrix of the angles a, b, c (radians), whose sines and cosines
// sinCos(angle, sine, cosine) gives.
template <class TSinCos>
inline void StoreRotationMatrix(float* const (&fields)[9], float a, float b, float c, TSinCos sinCos) {
    TExtended sa, ca, sb, cb, sc, cc;
    sinCos(a, sa, ca);
    sinCos(b, sb, cb);
    sinCos(c, sc, cc);
    written::RotationMatrix(sa, ca, sb, cb, sc, cc, [&](int i, TExtended entry) { StoreFloat(*fields[i], entry); });
}

}  // namespace rotavix::internal
