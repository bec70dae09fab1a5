#pragma once
// The conversions' recurring shapes in the order they are written, for any
// extended type T (long double on the x87 unit, TSoftExtended): each operand
// widened from float, each product, sum and difference rounded to extended,
// left to right. The x87 backend evaluates them so; the software backend's
// shortcuts (soft_float_sums.h) give the same bits and fall back to these
// wherever their argument does not hold.

#include <array>
#include <cmath>
#include <cstddef>

namespace rotavix::internal::written {

// The signs of a sum's terms: bit i set subtracts term i (term 0 is never
// subtracted), so 0b1100 is t0 + t1 - t2 - t3.
using TSubtract = unsigned;

// 2^TwoPower for TwoPower in [-1, 1]: the conversions' factors 0.5 and 2.
template <int TwoPower>
inline constexpr double PowerOfTwo = TwoPower == 1 ? 2.0 : TwoPower == -1 ? 0.5 : 1.0;

// ((a0 b0 +- a1 b1) +- a2 b2) ... , then times 2^TwoPower when that is not 0.
template <class T, TSubtract Subtract, int TwoPower = 0, std::size_t N>
constexpr T SumOfProducts(const float (&a)[N], const float (&b)[N]) {
    static_assert(TwoPower >= -1 && TwoPower <= 1 && (Subtract & 1) == 0);
    T s = T{a[0]} * b[0];
    for (std::size_t i = 1; i < N; ++i) s = (Subtract >> i & 1) ? s - T{a[i]} * b[i] : s + T{a[i]} * b[i];
    if constexpr (TwoPower != 0) s = s * PowerOfTwo<TwoPower>;
    return s;
}

// a widened from float times a double constant: the angles to radians.
template <class T>
constexpr T ScaledFloat(float a, double b) {
    return T{a} * b;
}

// ((a0 +- a1) +- a2) ... : the radicands of the components.
template <class T, TSubtract Subtract, std::size_t N>
constexpr T SumOfFloats(const float (&a)[N]) {
    static_assert((Subtract & 1) == 0);
    T s = a[0];
    for (std::size_t i = 1; i < N; ++i) s = (Subtract >> i & 1) ? s - a[i] : s + a[i];
    return s;
}

// root * sign * 0.5: a component from its root and sign factor.
template <class T>
constexpr T SignedHalf(T root, float sign) {
    return root * sign * 0.5;
}

// The rotation matrix Z(A) Y(B) X(C) from the angles' sines and cosines,
// row by row: store(i, entry) for i = 0..8, in that order.
template <class T, class TStore>
constexpr void RotationMatrix(T sa, T ca, T sb, T cb, T sc, T cc, TStore store) {
    store(0, cb * ca);
    store(1, sc * (sb * ca) - cc * sa);
    store(2, cc * (sb * ca) + sc * sa);
    store(3, cb * sa);
    store(4, cc * ca + sc * (sb * sa));
    store(5, cc * (sb * sa) - sc * ca);
    store(6, -sb);
    store(7, cb * sc);
    store(8, cb * cc);
}

// The sign tests: a - b compared with 0, a NaN difference unordered.
enum class TDifferenceSign { NotNegative, Negative, Unordered };

template <class T>
TDifferenceSign SignOfDifference(float a, float b) {
    using std::isnan;
    const T d = T{a} - b;
    if (isnan(d)) return TDifferenceSign::Unordered;
    return d >= 0.0 ? TDifferenceSign::NotNegative : TDifferenceSign::Negative;
}

}  // namespace rotavix::internal::written
