#pragma once
// written::RotationMatrix on TSoftExtended, narrowed to float, by a shorter
// road that gives the same floats: the entries in 64-bit fixed point, each
// float decided from its approximation and an error bound, from the sines and
// cosines rounded to extended or from the angles themselves. Where the bound
// cannot decide a float (an entry near a float midpoint or near zero, an input
// that is a NaN or not in [-1, 1], an angle whose sine and cosine the fixed
// point pass does not give) the caller evaluates the written order.

#include <bit>
#include <cstdint>

#include "extended/soft_extended.h"
#include "extended/soft_trig.h"
#include "extended/u128.h"
#include "target/wide_arith.h"

namespace rotavix::internal::soft {

// |x| <= 1 in units of 2^-62, truncated (below one unit off); zeros and
// denormals give 0, which is as near. False for anything else.
[[gnu::always_inline]] constexpr bool ToFixed62(TSoftExtended x, TFixed62& out) {
    const TExtendedBits b = x.Bits();
    const int biased = b.BiasedExponent();
    out.Negative = b.Negative();
    if (biased == 0) {
        out.Magnitude = 0;
        return true;
    }
    // Normal and below 1, or exactly 1: x = Significand 2^(biased - Bias - 63).
    if (!IsOrdinary(b) || biased > Bias || (biased == Bias && b.Significand != IntegerBit)) return false;
    const int shift = Bias + 1 - biased;  // x 2^62 = Significand >> shift
    out.Magnitude = shift < 64 ? b.Significand >> shift : 0;
    return true;
}

// a b in units of 2^-62 (Drop 62) or of 2^-61 (Drop 63), truncated.
template <int Drop>
[[gnu::always_inline]] constexpr TFixed62 FixedProduct(TFixed62 a, TFixed62 b) {
    return {static_cast<u64>(MulWide(a.Magnitude, b.Magnitude) >> Drop), a.Negative != b.Negative};
}
[[gnu::always_inline]] constexpr std::int64_t Signed(TFixed62 a) {
    return a.Negative ? -static_cast<std::int64_t>(a.Magnitude) : static_cast<std::int64_t>(a.Magnitude);
}

// Error budget of an entry A (units of 2^-61, U) against the written
// order's W, for inputs within e 2^-62 of their extended values x, |x| <= 1
// (e = 1 from ToFixed62, 4 from SoftSinCosFixed): a product of two inputs is
// within 2e 2^-62 = e U of x y before its truncation, e + 1 U after; the
// inner product sb ca (sb sa) is kept in units of 2^-62, within (2e + 1)
// 2^-62, so a product of three is within (3e + 1) 2^-62 + 1 U = (1.5 e +
// 1.5) U, and a sum of the two terms within (2.5 e + 2.5) U (each term at most
// 2^61 units, the sum far inside an int64). W rounds at most four times to 64
// bits, each step off by at most 2^-64 of a value below 2 (1 U in all), so A
// lies within 2.5 e + 3.5 U of W: 13.5 U for e = 4 (products of two errors,
// below 2^-100, left in the margin).
inline constexpr u64 MatrixErrorUnits = 16;

// The float nearest to every value within MatrixErrorUnits of a 2^-61, as its
// bits, or false when a float midpoint lies that near, and below 2^-31, where
// too few bits of a are known. From 2^-31 on a float's last bit is at least
// 2^7 units, so the midpoint below a binade's lowest float 2^top lies 2^5
// units under it, beyond the bound, and every value within the bound of an a
// just above 2^top rounds to 2^top as a does.
[[gnu::always_inline]] constexpr bool NearestFloat(std::int64_t a, std::uint32_t& out) {
    const bool negative = a < 0;
    const u64 m = negative ? 0 - static_cast<u64>(a) : static_cast<u64>(a);
    if (m < u64{1} << 30) return false;
    const int top = 63 - std::countl_zero(m);  // 30..62: m in [2^top, 2^(top+1))
    const int drop = top - 23;                 // the bits below the float's last
    const u64 half = u64{1} << (drop - 1), rest = m & ((half << 1) - 1);
    const u64 distance = rest > half ? rest - half : half - rest;
    static_assert(MatrixErrorUnits < u64{1} << 5);
    if (distance <= MatrixErrorUnits) return false;
    // The rounded significand holds the integer bit, which adds one to the
    // exponent field; a carry to 2^24 adds one more, as it should.
    const auto rounded = static_cast<std::uint32_t>((m >> drop) + (rest > half));
    const auto exponentField = static_cast<std::uint32_t>(top - 61 + 127 - 1) << 23;
    out = (negative ? 0x80000000u : 0u) | (exponentField + rounded);
    return true;
}

// The floats of written::RotationMatrix but -sb (m[6], left alone), narrowed
// to float, from inputs in fixed point within 4 units of the extended ones:
// the same bits, or false (m then holds nothing) where the bound leaves one open.
[[gnu::always_inline]] inline bool MatrixFloatsOfFixed(TFixed62 fa, TFixed62 fca, TFixed62 fb, TFixed62 fcb,
                                                       TFixed62 fc, TFixed62 fcc, float (&m)[9]) {
    const TFixed62 sbca = FixedProduct<62>(fb, fca), sbsa = FixedProduct<62>(fb, fa);
    const std::int64_t entries[8] = {
        Signed(FixedProduct<63>(fcb, fca)),
        Signed(FixedProduct<63>(fc, sbca)) - Signed(FixedProduct<63>(fcc, fa)),
        Signed(FixedProduct<63>(fcc, sbca)) + Signed(FixedProduct<63>(fc, fa)),
        Signed(FixedProduct<63>(fcb, fa)),
        Signed(FixedProduct<63>(fcc, fca)) + Signed(FixedProduct<63>(fc, sbsa)),
        Signed(FixedProduct<63>(fcc, sbsa)) - Signed(FixedProduct<63>(fc, fca)),
        Signed(FixedProduct<63>(fcb, fc)),
        Signed(FixedProduct<63>(fcb, fcc)),
    };
    std::uint32_t bits[8] = {};  // set where decided; zeroed so that -O3 sees no read of an unset word
    bool decided = true;
    for (int i = 0; i < 8; ++i) decided &= NearestFloat(entries[i], bits[i]);
    if (!decided) return false;
    for (int i = 0; i < 6; ++i) m[i] = BitCast<float>(bits[i]);
    m[7] = BitCast<float>(bits[6]);
    m[8] = BitCast<float>(bits[7]);
    return true;
}

// The nine floats of written::RotationMatrix narrowed to float, the same bits,
// or false (m then holds nothing) where the bound leaves one open.
[[gnu::always_inline]] inline bool RotationMatrixFloats(TSoftExtended sa, TSoftExtended ca, TSoftExtended sb,
                                                        TSoftExtended cb, TSoftExtended sc, TSoftExtended cc,
                                                        float (&m)[9]) {
    TFixed62 fa, fca, fb, fcb, fc, fcc;
    if (!(ToFixed62(sa, fa) && ToFixed62(ca, fca) && ToFixed62(sb, fb) && ToFixed62(cb, fcb) && ToFixed62(sc, fc) &&
          ToFixed62(cc, fcc)) ||
        !MatrixFloatsOfFixed(fa, fca, fb, fcb, fc, fcc, m))
        return false;
    m[6] = (-sb).ToFloat();  // -sb narrowed: the written order's own step
    return true;
}

// The same from the angles a, b, c themselves (sa = sin a rounded to
// extended, ...), their sines and cosines in fixed point, never rounded.
// -sb is the float nearest to -sin b, which the bound of sin b decides as it
// does the others' (its fixed point value, to units of 2^-61, within 3 U).
inline bool RotationMatrixOfAngles(float a, float b, float c, float (&m)[9]) {
    TFixed62 fa, fca, fb, fcb, fc, fcc;
    if (!(SoftSinCosFixed(a, fa, fca) && SoftSinCosFixed(b, fb, fcb) && SoftSinCosFixed(c, fc, fcc)) ||
        !MatrixFloatsOfFixed(fa, fca, fb, fcb, fc, fcc, m))
        return false;
    std::uint32_t minusSine;
    if (!NearestFloat(-Signed({fb.Magnitude >> 1, fb.Negative}), minusSine)) return false;
    m[6] = BitCast<float>(minusSine);
    return true;
}

}  // namespace rotavix::internal::soft
