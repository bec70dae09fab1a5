#pragma once
// The arithmetic of TSoftExtended on finite nonzero operands in working form
// (exponent and normalized significand): each result is the exact one
// rounded once, to nearest even, by RoundPack. Integer arithmetic only, apart
// from a double estimate that the square root corrects exactly.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "target/wide_arith.h"
#include "extended/soft_extended_core.h"

namespace rotavix::internal::soft {

using i128 = __int128;

// a + b for finite nonzero operands (signs given apart), with the sign of
// the larger magnitude. The operands' order and signs are as good as
// random in the conversions, so neither is a branch.
constexpr TExtendedBits Sum(bool aNegative, TUnpacked a, bool bNegative, TUnpacked b) {
    // Selections by mask, not by branch: which operand is larger.
    const bool swap = (a.Exponent < b.Exponent) | ((a.Exponent == b.Exponent) & (a.Significand < b.Significand));
    const u64 select = 0 - static_cast<u64>(swap);
    const u64 big = a.Significand ^ ((a.Significand ^ b.Significand) & select);
    const u64 small = b.Significand ^ ((a.Significand ^ b.Significand) & select);
    const int bigExponent = a.Exponent ^ ((a.Exponent ^ b.Exponent) & -static_cast<int>(swap));
    const int difference = a.Exponent - b.Exponent;
    const int distance = std::min(difference < 0 ? -difference : difference, 127);
    const bool negative = aNegative ^ ((aNegative ^ bNegative) & swap);
    const bool subtract = aNegative != bNegative;

    // Both with 63 bits below the significand and one bit of headroom for a
    // carry: the larger as big * 2^63, the smaller as small * 2^(63 - distance),
    // exact up to a distance of 63; beyond it what falls out sticks to bit 0.
    u64 high = 0, low;
    if (distance < 64) [[likely]] {
        high = (small >> 1) >> distance;
        low = small << (63 - distance);
    } else {
        const int k = distance - 63;  // 1 to 64
        low = ((small >> 1) >> (k - 1)) | ((small << (64 - k)) != 0);
    }
    const u128 x = u128{big} << 63;
    const u128 negate = 0 - static_cast<u128>(subtract);  // all ones: two's complement of y
    const u128 r = x + (((u128{high} << 64 | low) ^ negate) - negate);
    if (r == 0) return Zero(false);  // exact cancellation: +0
    const int shift = CountLeadingZeros(r);
    return RoundPack(negative, bigExponent + 1 - shift, ShiftLeftWide(r, shift));
}

constexpr TExtendedBits Product(bool negative, TUnpacked a, TUnpacked b) {
    const u128 product = MulWide(a.Significand, b.Significand);  // in [2^126, 2^128)
    const int shift = static_cast<int>(~product >> 127);
    return RoundPack(negative, a.Exponent + b.Exponent - Bias + 1 - shift, product << shift);
}

// One 128/64 division gives the 64 result bits; the remainder against
// half the divisor gives the round and sticky bits.
constexpr TExtendedBits Quotient(bool negative, TUnpacked a, TUnpacked b) {
    const bool notBelow = a.Significand >= b.Significand;
    const u128 dividend = ShiftLeftWide(u128{a.Significand}, notBelow ? 63 : 64);
    u64 r;
    const u64 q = DivideWide(dividend, b.Significand, r);  // in [2^63, 2^64)
    const u64 rest = b.Significand - r;
    const u64 low = r == 0 ? 0 : r < rest ? 1 : r == rest ? Half : Half | 1;
    return RoundPack(negative, a.Exponent - b.Exponent + Bias - !notBelow, u128{q} << 64 | low);
}

// floor(sqrt(n)) for n in [2^126, 2^128).
constexpr u64 IntegerSquareRoot(u128 n) {
    // x stays in [2^63, 2^64): its square is one 64 x 64 product.
    const auto square = [](u128 v) { return MulWide(static_cast<u64>(v), static_cast<u64>(v)); };
    u128 x;
    if (std::is_constant_evaluated()) {
        // Newton's iteration from above; it decreases to the floor.
        x = ~u64{0};
        for (u128 next = (x + n / x) >> 1; next < x; next = (x + n / x) >> 1) x = next;
    } else {
        // A double estimate (about 52 bits right, so within 2^13), then one
        // Newton step x + (n - x^2) / 2x in doubles, without a division of
        // integers: n - x^2 is below 2^79 in magnitude, its leading bits give
        // the step within one, and the loops below take the last steps. The
        // conversions go through int64: unsigned ones branch on the top bit.
        using i64 = std::int64_t;
        const double half = std::sqrt(static_cast<double>(static_cast<i64>(n >> 65)) * 2.0) * 0x1p31;
        x = half >= 0x1p63 ? ~u64{0} : static_cast<u64>(static_cast<i64>(half)) << 1;
        if (x < IntegerBit) x = IntegerBit;
        const auto excess = static_cast<__int128>(n - square(x));  // n - x^2, exact in two's complement
        const double step = static_cast<double>(static_cast<i64>(excess >> 16)) * 0x1p16 /
                            (static_cast<double>(static_cast<i64>(static_cast<u64>(x) >> 1)) * 4.0);
        x = static_cast<u128>(static_cast<__int128>(x) + static_cast<i64>(step));
        if (x > ~u64{0}) x = ~u64{0};
        if (x < IntegerBit) x = IntegerBit;
    }
    while (square(x) > n) --x;
    while (n - square(x) > 2 * x) ++x;
    return static_cast<u64>(x);
}

constexpr TExtendedBits SquareRoot(TUnpacked a) {
    // n = m * 2^s with (exponent - 63 - s) even, so the root is exact in scale.
    const int exponent = a.Exponent - Bias;
    const int s = (exponent & 1) ? 64 : 63;
    const u128 n = ShiftLeftWide(u128{a.Significand}, s);
    const u64 q = IntegerSquareRoot(n);
    const u128 r = n - MulWide(q, q);  // never a tie: (q + 1/2)^2 is not an integer
    const u64 low = r == 0 ? 0 : r > q ? Half | 1 : 1;
    return RoundPack(false, Bias + 63 + (exponent - 63 - s) / 2, u128{q} << 64 | low);
}

// Orders ordered values: the magnitude key (a pseudo-denormal reads as
// exponent 1), negated for a negative value, so that -0 == +0.
constexpr i128 SignedKey(TExtendedBits x) {
    const int e = x.BiasedExponent();
    const u128 magnitude = u128{static_cast<u64>(e | (e == 0 && (x.Significand & IntegerBit)))} << 64 | x.Significand;
    const u128 negate = 0 - static_cast<u128>(x.Negative());
    return static_cast<i128>((magnitude ^ negate) - negate);
}

// -1, 0, 1, or 2 for unordered.
constexpr int Compare(TExtendedBits a, TExtendedBits b) {
    if (IsUnordered(a) || IsUnordered(b)) return 2;
    const i128 ka = SignedKey(a), kb = SignedKey(b);
    return (ka > kb) - (ka < kb);
}

}  // namespace rotavix::internal::soft
