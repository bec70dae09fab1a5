#pragma once
// The software backend's SumOfProducts, SumOfFloats, SignOfDifference,
// SignedHalf and StoreScaledFloat (extended/float_sums.h): the exact shortcuts
// of soft_float_sums.h; StoreRotationMatrix: the floats decided in fixed point
// where their bound allows (soft_rotation_matrix.h), else the written order.

#include "backend/float_store.h"
#include "extended/soft_float_sums.h"
#include "extended/soft_rotation_matrix.h"

namespace rotavix::internal {

using soft::SignedHalf;
using soft::SignOfDifference;
using soft::SumOfFloats;
using soft::SumOfProducts;

inline void StoreScaledFloat(float& field, float a, double b) {
    float narrowed;
    if (soft::ScaledFloatToFloat(a, b, narrowed)) [[likely]] {
        field = narrowed;
        return;
    }
    StoreFloat(field, written::ScaledFloat<TExtended>(a, b));
}
// The matrix of the angles a, b, c (radians), whose sines and cosines
// sinCos(angle, sine, cosine) gives rounded to extended.
template <class TSinCos>
inline void StoreRotationMatrix(float* const (&fields)[9], float a, float b, float c, TSinCos sinCos) {
    float m[9];
    bool decided = soft::RotationMatrixOfAngles(a, b, c, m);
    TExtended sa, ca, sb, cb, sc, cc;
    if (!decided) [[unlikely]] {
        sinCos(a, sa, ca);
        sinCos(b, sb, cb);
        sinCos(c, sc, cc);
        decided = soft::RotationMatrixFloats(sa, ca, sb, cb, sc, cc, m);
    }
    if (decided) [[likely]] {
        for (int i = 0; i < 9; ++i) *fields[i] = m[i];
        return;
    }
    written::RotationMatrix(sa, ca, sb, cb, sc, cc, [&](int i, TExtended entry) { StoreFloat(*fields[i], entry); });
}

}  // namespace rotavix::internal
