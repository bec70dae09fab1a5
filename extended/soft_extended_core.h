#pragma once
// Integer building blocks of TSoftExtended: classification of x87 extended
// encodings, rounding a wide significand to 64 bits (denormal results
// included), the x87 NaN rules and the IEEE formats a value widens from and
// narrows to. Everything is integer arithmetic on uint64 and unsigned __int128,
// so the results are the same bits on any CPU.
//
// Working form of a finite nonzero value: a biased exponent e (may be <= 0 for
// a denormal) and a significand m with bit 63 set; value = m * 2^(e - Bias - 63).

#include <bit>
#include <cstdint>

#include "extended/extended_bits.h"
#include "extended/u128.h"

namespace rotavix::internal::soft {

using u64 = std::uint64_t;

inline constexpr int Bias = TExtendedBits::Bias;
inline constexpr int MaxExponent = 0x7fff;
inline constexpr u64 Half = u64{1} << 63;  // half a unit of the last kept bit, in the low word

constexpr std::uint16_t SignField(bool negative) { return negative ? TExtendedBits::SignMask : 0; }

constexpr TExtendedBits Make(bool negative, int exponent, u64 significand) {
    return {significand, static_cast<std::uint16_t>(SignField(negative) | exponent)};
}
constexpr TExtendedBits Zero(bool negative) { return Make(negative, 0, 0); }
constexpr TExtendedBits Infinity(bool negative) { return Make(negative, MaxExponent, IntegerBit); }

enum class TKind { Finite, Zero, Infinity, NaN, Invalid };

// Finite covers normals, denormals and pseudo-denormals (exponent 0 with the
// integer bit set, read as exponent 1). Invalid covers the encodings the x87
// unit rejects as operands: unnormals, pseudo-infinities and pseudo-NaNs.
constexpr TKind Classify(TExtendedBits x) {
    const int e = x.BiasedExponent();
    const bool integer = (x.Significand & IntegerBit) != 0;
    if (e == MaxExponent) {
        if (!integer) return TKind::Invalid;
        return x.Significand == IntegerBit ? TKind::Infinity : TKind::NaN;
    }
    if (e == 0) return x.Significand == 0 ? TKind::Zero : TKind::Finite;
    return integer ? TKind::Finite : TKind::Invalid;
}

// A normal with the integer bit set: the fast path of every operation.
constexpr bool IsOrdinary(TExtendedBits x) {
    return static_cast<unsigned>(x.BiasedExponent() - 1) < MaxExponent - 1 && (x.Significand & IntegerBit) != 0;
}

// A NaN or an encoding the unit rejects: every comparison with it is unordered.
constexpr bool IsUnordered(TExtendedBits x) {
    const int e = x.BiasedExponent();
    return e == MaxExponent ? x.Significand != IntegerBit : e != 0 && !(x.Significand & IntegerBit);
}

struct TUnpacked {
    int Exponent;
    u64 Significand;
};

// A Finite value in working form (denormals normalized).
constexpr TUnpacked Unpack(TExtendedBits x) {
    const int e = x.BiasedExponent();
    if (e != 0) return {e, x.Significand};
    const int shift = std::countl_zero(x.Significand);
    return {1 - shift, x.Significand << shift};
}

constexpr int CountLeadingZeros(u128 x) {
    const u64 high = static_cast<u64>(x >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<u64>(x));
}

// Rounds q + rest / 2^shift to an integer, nearest even; rest < 2^shift,
// shift in [1, 127].
constexpr u128 RoundAway(u128 q, u128 rest, int shift) {
    const u128 half = u128{1} << (shift - 1);
    return q + ((rest > half) | ((rest == half) & static_cast<bool>(q & 1)));
}

// RoundPack for e <= 0: the denormal (or signed zero) the x87 unit gives
// with underflow masked, rounded once. Out of line: it is rare.
[[gnu::cold, gnu::noinline]] constexpr TExtendedBits RoundPackTiny(bool negative, int e, u128 x) {
    // The denormal quantum is 2^(1 - Bias - 63): keep x >> (65 - e), rounded.
    const int shift = 65 - e;
    u64 q = 0;
    if (shift < 128)
        q = static_cast<u64>(RoundAway(x >> shift, x & ((u128{1} << shift) - 1), shift));
    else if (shift == 128)
        q = x > (u128{1} << 127);  // at least half the smallest denormal; an exact half ties to 0
    // A carry into bit 63 makes it the smallest normal, exponent 1.
    return Make(negative, q >> 63, q);
}

// x * 2^(e - Bias - 127), bit 127 of x set, rounded once to the nearest even
// 64-bit-significand value: overflow gives infinity, a tiny result the
// denormal the x87 unit gives with underflow masked (or a signed zero).
constexpr TExtendedBits RoundPack(bool negative, int e, u128 x) {
    if (e < 1) [[unlikely]] return RoundPackTiny(negative, e, x);
    // Nearest even as one carry: low + (Half - 1) + (high & 1) reaches 2^64
    // exactly when low > Half, or low == Half and high is odd.
    u64 high = static_cast<u64>((x + (Half - 1 + (static_cast<u64>(x >> 64) & 1))) >> 64);
    if (high == 0) {  // carried into a new binade
        high = IntegerBit;
        ++e;
    }
    if (e >= MaxExponent) return Infinity(negative);
    return Make(negative, e, high);
}

// The x87 rule for a NaN result from two operands, at least one a NaN: the
// larger significand wins (so a quiet NaN beats a signalling one), on equal
// significands the positive one; the result is quiet.
constexpr TExtendedBits PropagateNaN(TExtendedBits a, TExtendedBits b) {
    const bool aNaN = Classify(a) == TKind::NaN, bNaN = Classify(b) == TKind::NaN;
    TExtendedBits r = a;
    if (aNaN && bNaN) {
        if (b.Significand > a.Significand) r = b;
        else if (b.Significand == a.Significand) r.SignExponent &= b.SignExponent;
    } else if (bNaN) {
        r = b;
    }
    r.Significand |= QuietBit;
    return r;
}

// An integer's magnitude, exactly (as FILD).
constexpr TExtendedBits FromUnsigned(bool negative, u64 magnitude) {
    if (magnitude == 0) return Zero(false);  // an integer zero is +0
    const int shift = std::countl_zero(magnitude);
    return Make(negative, Bias + 63 - shift, magnitude << shift);
}

// --- IEEE binary formats: float (24-bit significand) and double (53-bit) ---

template <class TUint, int Fraction, int ExponentBits>
struct TIeeeFormat {
    using TBits = TUint;
    static constexpr int FractionBits = Fraction;
    static constexpr int ExponentMax = (1 << ExponentBits) - 1;
    static constexpr int FormatBias = ExponentMax >> 1;
    static constexpr int MinExponent = 1 - FormatBias;  // unbiased exponent of the smallest normal
    static constexpr TUint FractionMask = (TUint{1} << Fraction) - 1;
    static constexpr TUint SignBit = TUint{1} << (Fraction + ExponentBits);
};
using TFloatFormat = TIeeeFormat<std::uint32_t, 23, 8>;
using TDoubleFormat = TIeeeFormat<std::uint64_t, 52, 11>;

// Exact, as FLD of a float or double: denormals normalized, a signalling NaN
// quieted, the sign and payload kept.
template <class F>
constexpr TExtendedBits Widen(typename F::TBits bits) {
    const bool negative = (bits & F::SignBit) != 0;
    const int e = static_cast<int>(bits >> F::FractionBits) & F::ExponentMax;
    const u64 fraction = bits & F::FractionMask;
    constexpr int up = 63 - F::FractionBits;
    if (e == F::ExponentMax)
        return fraction == 0 ? Infinity(negative) : Make(negative, MaxExponent, IntegerBit | QuietBit | fraction << up);
    if (e == 0) {
        if (fraction == 0) return Zero(negative);
        const int shift = std::countl_zero(fraction);
        return Make(negative, Bias + 63 + F::MinExponent - F::FractionBits - shift, fraction << shift);
    }
    return Make(negative, e - F::FormatBias + Bias, IntegerBit | fraction << up);
}

// Narrow below for the values outside its one-word path: zeros, infinities,
// NaNs, rejected encodings, denormal operands, overflow and results that are
// denormal in the format. Out of line, so that the ordinary path needs few
// registers and inlines into every store.
template <class F>
[[gnu::cold, gnu::noinline]] constexpr typename F::TBits NarrowSpecial(TExtendedBits x) {
    using T = typename F::TBits;
    const T sign = x.Negative() ? F::SignBit : 0;
    const T infinity = sign | T{F::ExponentMax} << F::FractionBits;
    constexpr T quiet = T{1} << (F::FractionBits - 1);
    constexpr int down = 63 - F::FractionBits;
    switch (Classify(x)) {
        case TKind::Zero: return sign;
        case TKind::Infinity: return infinity;
        case TKind::NaN: return infinity | quiet | static_cast<T>((x.Significand >> down) & F::FractionMask);
        case TKind::Invalid: return F::SignBit | T{F::ExponentMax} << F::FractionBits | quiet;
        case TKind::Finite: break;
    }
    const TUnpacked u = Unpack(x);
    const int leading = u.Exponent - Bias;  // of the leading bit
    if (leading > F::FormatBias) return infinity;
    // Bits below the kept ones: the fraction's own, more for a denormal result.
    const int shift = leading >= F::MinExponent ? down : down + F::MinExponent - leading;
    if (shift > 64) return sign;  // below half the smallest denormal
    const u128 m = u.Significand;
    const T q = static_cast<T>(RoundAway(m >> shift, m & ((u128{1} << shift) - 1), shift));
    if (leading < F::MinExponent) return sign | q;  // a carry makes it the smallest normal
    // q holds the integer bit; a carry into the next binade adds to the exponent field.
    const T packed = (static_cast<T>(leading + F::FormatBias - 1) << F::FractionBits) + q;
    return (packed >> F::FractionBits) >= T{F::ExponentMax} ? infinity : sign | packed;
}

// Rounds to the format, nearest even, as FST: overflow to infinity, tiny
// values to a denormal or a signed zero rounded once, a NaN quiet with its
// sign and the top bits of its payload, a rejected encoding to the default NaN.
template <class F>
constexpr typename F::TBits Narrow(TExtendedBits x) {
    using T = typename F::TBits;
    constexpr int down = 63 - F::FractionBits;
    // A normal value that stays normal in the format: round the significand
    // in one word (nearest even as one carry, as in RoundPack); a carry into
    // the next binade adds to the exponent field, and one into the infinity
    // exponent goes the general way.
    const int exponent = x.BiasedExponent() - Bias;  // of the leading bit
    if ((x.Significand & IntegerBit) && exponent >= F::MinExponent && exponent <= F::FormatBias) [[likely]] {
        constexpr u64 half = u64{1} << (down - 1);
        const u64 kept = x.Significand >> down, rest = x.Significand & ((half << 1) - 1);
        const u64 rounded = kept + ((rest + (half - 1) + (kept & 1)) >> down);
        const T packed = (static_cast<T>(exponent + F::FormatBias - 1) << F::FractionBits) + static_cast<T>(rounded);
        if ((packed >> F::FractionBits) < T{F::ExponentMax}) [[likely]]
            return (x.Negative() ? F::SignBit : 0) | packed;
    }
    return NarrowSpecial<F>(x);
}

}  // namespace rotavix::internal::soft
