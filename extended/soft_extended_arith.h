#pragma once
// The arithmetic of TSoftExtended on finite nonzero operands in working form
// (exponent and normalized significand): each result is the exact one
// rounded once, to nearest even, by RoundPack. Integer arithmetic only, apart
// from a double estimate that the square root corrects exactly.

#include <algorithm>
#include <cstdint>

#include "target/wide_arith.h"
#include "extended/soft_extended_core.h"
#include "extended/soft_square_root.h"

namespace rotavix::internal::soft {

using i128 = __int128;

// a + b for finite nonzero operands (signs given apart), with the sign of
// the larger magnitude. The operands' order and signs are as good as
// random in the conversions, so neither is a branch.
constexpr TExtendedBits Sum(bool aNegative, TUnpacked a, bool bNegative, TUnpacked b) {
    // Selections by mask, not by branch: which operand is larger, by one
    // compare of 128-bit keys (exponent above significand; a normalized
    // denormal's exponent is above -63).
    const auto key = [](TUnpacked u) { return u128{static_cast<u64>(u.Exponent + 64)} << 64 | u.Significand; };
    const bool swap = key(a) < key(b);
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
    const u64 rHigh = static_cast<u64>(r >> 64), rLow = static_cast<u64>(r);
    if (rHigh == 0) [[unlikely]] {  // cancelled into the low word, or to zero
        if (r == 0) return Zero(false);  // exact cancellation: +0
        const int shift = CountLeadingZeros(r);
        return RoundPack(negative, bigExponent + 1 - shift, ShiftLeftWide(r, shift));
    }
    // Normalized by a shift below 64, in words: one of 128 bits would test
    // for 64 and select.
    const int shift = __builtin_clzll(rHigh);
    const u64 normalHigh = rHigh << shift | ((rLow >> 1) >> (63 - shift));
    return RoundPack(negative, bigExponent + 1 - shift, u128{normalHigh} << 64 | rLow << shift);
}

constexpr TExtendedBits Product(bool negative, TUnpacked a, TUnpacked b) {
    const u128 product = MulWide(a.Significand, b.Significand);  // in [2^126, 2^128)
    // Normalized by a shift of 0 or 1 as the product plus itself under a
    // mask: a variable shift of 128 bits costs a test and two selections, and
    // a selection of the two becomes a branch, which the top bit (set in
    // about two products of five) would often mispredict.
    const u64 high = static_cast<u64>(product >> 64), low = static_cast<u64>(product);
    const u64 top = high >> 63, below = top - 1;  // all ones when the top bit is clear
    return RoundPack(negative, a.Exponent + b.Exponent - Bias + static_cast<int>(top),
                     product + (u128{high & below} << 64 | (low & below)));
}

// One 128/64 division gives the 64 result bits; the remainder against
// half the divisor gives the round and sticky bits.
constexpr TExtendedBits Quotient(bool negative, TUnpacked a, TUnpacked b) {
    const bool notBelow = a.Significand >= b.Significand;
    const u128 dividend = TimesTwoTo63Or64(a.Significand, notBelow);
    u64 r;
    const u64 q = DivideWide(dividend, b.Significand, r);  // in [2^63, 2^64)
    // The remainder against the rest of the divisor, as flags rather than a
    // chain of selections, which becomes branches on as good as random data:
    // above half (Half | 1), a half (Half), below (1, or 0 when exact).
    const u64 rest = b.Significand - r;
    const u64 low = u64{r >= rest} << 63 | static_cast<u64>((r != rest) & (r != 0));
    return RoundPack(negative, a.Exponent - b.Exponent + Bias - !notBelow, u128{q} << 64 | low);
}

constexpr TExtendedBits SquareRoot(TUnpacked a) {
    // The root of m * 2^(63 + odd), (exponent - 126 - odd) being even, is
    // exact in scale; its rounded significand never carries into 2^64, and
    // its exponent lies well inside the normal range.
    const int exponent = a.Exponent - Bias;
    const bool odd = exponent & 1;
    return Make(false, Bias + 63 + (exponent - 126 - odd) / 2, RoundedSquareRoot(a.Significand, odd));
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
