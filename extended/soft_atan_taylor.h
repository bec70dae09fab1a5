#pragma once
// The first pass of the software arctangent for 2^-8 <= |t| < 2^8: atan z for
// z = |t| or z = 1/|t| in [2^-8, 1) from its Taylor polynomial about the node
// c = j/128 nearest to z, to about 2^-93, which decides the rounding of all
// but about one result in 2^28 (SoftAtan takes the general passes of
// soft_trig_kernels.h for the rest). No division for |t| < 1 and seventeen
// 64 x 64-bit products, where the general first pass takes a reciprocal and
// about 150.
//
// atan(c + d) = atan c + sum over k >= 1 of A_k d^k, A_k = g_(k-1) / k, where
// 1/(1 + (c + d)^2) = sum g_n d^n, so (1 + c^2) g_n + 2c g_(n-1) + g_(n-2) = 0:
// small-integer steps for c = j/128. |A_k| <= (1 + c^2)^(-k/2) / k <= 1/k, as
// A_k = (-1)^(k+1) Im(w^k) / k for w = (c + i) / (1 + c^2), |w| <= 1.
//
// With d = +-x 2^-7, 0 <= x <= 1/2, the polynomial is evaluated as
// B_0 + x (B_1 + x (... + x B_11)), B_k = (+-1)^k A_k 2^-7k, |B_k| <= 2^-7k / k:
// B_4 and above in single signed words scaled 2^-92 (every partial value is
// below 2^-29.9), the rest in signed 128-bit words scaled 2^-127. Error,
// in units of 2^-92 (tail) or 2^-127 (wide): each coefficient is rounded (half
// a unit) and each product truncated (one unit), and an error of a partial
// value reaches the result times x^k <= 2^-k, so the tail is off by at most
// 4 units, B_3 + x Q_4 by 2 units plus x 4 units of 2^-92, and atan z by
// 2^-94 + 6 units of 2^-127 (x's bits below 2^-128, set only for z = 1/|t|,
// are left out from B_3 on: at most 2^-97); the terms from d^12 on add less
// than 2^-96 / 12 and the reciprocal 2^-126. Below 2^-93 in all.

#include <array>
#include <bit>
#include <cstdint>

#include "extended/soft_trig_kernels.h"

namespace rotavix::internal::soft_trig {

using i64 = std::int64_t;
using i128 = __int128;

// The first pass's bound, in units of 2^-128 of the result's fixed point (as
// RoundToExtended's ErrorUnits): 2^-93, twice the error budget above.
inline constexpr u64 TaylorAtanErrorUnits = u64{1} << 35;

inline constexpr int TaylorAtanWideTerms = 4;  // B_0..B_3, signed, scaled 2^-127
inline constexpr int TaylorAtanTerms = 12;     // B_4..B_11 in single words, scaled 2^-92

struct TTaylorAtanNode {
    std::array<u128, TaylorAtanWideTerms> Wide{};  // two's complement
    std::array<i64, TaylorAtanTerms - TaylorAtanWideTerms> Tail{};
};

struct TTaylorAtanTable {
    std::array<TTaylorAtanNode, AtanNodes> Nodes{};
    u128 QuarterPi = 0;  // pi/4 2^128, rounded
};

// round(g / (k 2^shift)) for a two's complement g of four words, as a
// two's complement 128-bit integer (the quotient fits).
inline u128 RoundedQuotient(const TWide<4>& g, u64 k, int shift) {
    const bool negative = g.W[3] >> 63;
    TWide<4> magnitude = negative ? wide::Sub(TWide<4>{}, g) : g;
    wide::DivSmall(magnitude, k);
    TWide<4> half{};
    half.W[(shift - 1) / 64] = u64{1} << ((shift - 1) % 64);
    const TWide<4> rounded = wide::ShiftRight(wide::Add(magnitude, half), shift);
    const u128 q = (u128{rounded.W[1]} << 64) | rounded.W[0];
    return negative ? -q : q;
}

// g_n = -(256 j g_(n-1) + 16384 g_(n-2)) / (16384 + j^2), g_0 = 16384 / (16384 + j^2),
// as two's complement four-word integers G_n = g_n 2^236 (|g_n| <= 1; the sum
// stays below 2^252), each quotient truncated toward zero: an error below 12
// units of 2^-236 after eleven steps, the recurrence's roots having modulus
// 128 / sqrt(16384 + j^2) <= 1.
inline TTaylorAtanNode MakeTaylorAtanNode(u64 j, const TWide<4>& atanOfNode) {
    const u64 s = 16384 + j * j;
    auto divide = [s](TWide<4> a) {
        const bool negative = a.W[3] >> 63;
        if (negative) a = wide::Sub(TWide<4>{}, a);
        wide::DivSmall(a, s);
        return negative ? wide::Sub(TWide<4>{}, a) : a;
    };
    TWide<4> previous{}, g{};
    g.W[3] = u64{16384} << 44;  // 16384 2^236
    g = divide(g);
    TTaylorAtanNode node;
    // B_0 = atan(j/128) 2^127, rounded from 2^-256
    node.Wide[0] = (wide::AsU128(wide::Top<2>(atanOfNode)) + 1) >> 1;
    for (int k = 1; k < TaylorAtanTerms; ++k) {
        // B_k = g_(k-1) 2^-7k / k: scaled 2^127, G 2^(127 - 7k - 236); scaled 2^92, G 2^(92 - 7k - 236)
        if (k < TaylorAtanWideTerms)
            node.Wide[k] = RoundedQuotient(g, static_cast<u64>(k), 109 + 7 * k);
        else
            node.Tail[k - TaylorAtanWideTerms] = static_cast<i64>(RoundedQuotient(g, static_cast<u64>(k), 144 + 7 * k));
        TWide<4> a = g, b = previous;
        wide::MulSmall(a, 256 * j);
        wide::MulSmall(b, 16384);
        previous = g;
        g = wide::Sub(TWide<4>{}, divide(wide::Add(a, b)));
    }
    return node;
}

// Built once, at first use, from the four-word table of atan(j/128).
inline const TTaylorAtanTable& TaylorAtanTable() {
    static const TTaylorAtanTable table = [] {
        TTaylorAtanTable t;
        const std::array<TWide<4>, AtanNodes>& atan = Tables<4>().Atan;
        for (u64 j = 0; j < AtanNodes; ++j) t.Nodes[j] = MakeTaylorAtanNode(j, atan[j]);
        t.QuarterPi = wide::AsU128(wide::Top<2>(atan[AtanNodes - 1])) + (atan[AtanNodes - 1].W[1] >> 63);
        return t;
    }();
    return table;
}

// floor(x q / 2^64) for an unsigned x and a signed q: the unsigned product
// less x 2^64 where q's sign bit stood for -2^64.
constexpr i64 MulHighSigned(u64 x, i64 q) {
    const auto high = static_cast<u64>(MulWide(x, static_cast<u64>(q)) >> 64);
    return static_cast<i64>(high - (q < 0 ? x : 0));
}

// floor(x q / 2^64) for an unsigned x and a two's complement 128-bit q.
constexpr u128 MulHighSigned(u64 x, u128 q) {
    const auto high = static_cast<u64>(q >> 64);
    u128 r = MulWide(x, high) + (MulWide(x, static_cast<u64>(q)) >> 64);
    if (static_cast<i64>(high) < 0) r -= u128{x} << 64;
    return r;
}

// Negated when flip is all ones, unchanged when it is zero.
template <class T>
constexpr T FlipSign(T v, T flip) {
    return (v ^ flip) - flip;
}

// atan z 2^127 for z = Z 2^-128 in [2^-8, 1), Z exact or 1/|t| truncated;
// the error bound is the header's.
inline u128 TaylorAtanKernel(u128 z) {
    const auto top = static_cast<u64>(z >> 64);
    const u64 j = (top >> 57) + ((top >> 56) & 1);  // 1..128
    const u128 d = z - (u128{j} << 121);            // z - j/128, two's complement, |d| <= 2^120
    const bool below = static_cast<i64>(d >> 64) < 0;
    const u128 x = (below ? -d : d) << 7;  // x 2^128, x <= 1/2
    const auto xHigh = static_cast<u64>(x >> 64), xLow = static_cast<u64>(x);
    const TTaylorAtanNode& node = TaylorAtanTable().Nodes[j];
    // d = -x 2^-7 below the node: the odd terms change sign
    const i64 flip = below ? -1 : 0;
    const u128 wideFlip = static_cast<u128>(static_cast<i128>(flip));

    i64 tail = FlipSign(node.Tail[TaylorAtanTerms - 1 - TaylorAtanWideTerms], flip);  // B_11, odd
#pragma GCC unroll 8
    for (int k = TaylorAtanTerms - 2; k >= TaylorAtanWideTerms; --k) {
        const i64 c = node.Tail[k - TaylorAtanWideTerms];
        tail = ((k & 1) ? FlipSign(c, flip) : c) + MulHighSigned(xHigh, tail);
    }
    // B_3 + x Q_4: the exact product x Q_4 2^156, truncated to 2^-127
    const u128 product = MulWide(xHigh, static_cast<u64>(tail)) - (tail < 0 ? u128{xHigh} << 64 : 0);
    u128 q = FlipSign(node.Wide[3], wideFlip) + static_cast<u128>(static_cast<i128>(product) >> 29);
#pragma GCC unroll 3
    for (int k = TaylorAtanWideTerms - 2; k >= 0; --k) {
        const u128 c = (k & 1) ? FlipSign(node.Wide[k], wideFlip) : node.Wide[k];
        const i64 lowPart = MulHighSigned(xLow, static_cast<i64>(q >> 64));  // x's bits below 2^-64
        q = c + MulHighSigned(xHigh, q) + static_cast<u128>(static_cast<i128>(lowPart));
    }
    return q;
}

// atan |t| for |t| = significand 2^(e-63), -8 <= e <= 7, |t| != 1, in the form
// RoundTaylorAtan takes: Value 2^(Scale - 128), error below TaylorAtanErrorUnits units.
inline TApprox<2> TaylorAtan(u64 significand, int e) {
    if (e < 0) return {wide::FromU128(TaylorAtanKernel(u128{significand} << (65 + e)) << 1), 0};
    // |t| > 1: atan|t| / 2 = pi/4 - atan(1/|t|) / 2, 1/|t| = (2^127 / significand) 2^(-64-e)
    u128 reciprocal = u128{1} << (128 - e);  // a power of two: exact (e >= 1)
    if (significand != IntegerBit) {
        u64 rest;
        const u64 high = DivideWide(u128{1} << 127, significand, rest);
        const u64 low = DivideWide(u128{rest} << 64, significand, rest);
        reciprocal = ((u128{high} << 64) | low) >> e;  // below 2^-126 short of 1/|t|
    }
    return {wide::FromU128(TaylorAtanTable().QuarterPi - TaylorAtanKernel(reciprocal)), 1};
}

// The nearest 64-bit-significand value of y (y >= 2^-9, as every TaylorAtan
// result), or false when y's error bound reaches across a rounding midpoint.
inline bool RoundTaylorAtan(const TApprox<2>& y, bool negative, TExtendedBits& out) {
    const u128 value = wide::AsU128(y.Value);
    const int lz = std::countl_zero(static_cast<u64>(value >> 64));
    const u128 normal = value << lz;
    u64 significand = static_cast<u64>(normal >> 64);
    const auto rest = static_cast<u64>(normal);
    constexpr u64 Half = u64{1} << 63;
    const bool up = rest >= Half;
    if ((up ? rest - Half : Half - rest) <= TaylorAtanErrorUnits << lz) return false;
    int exponent = TExtendedBits::Bias - 1 + y.Scale - lz;
    if (up && ++significand == 0) {
        significand = IntegerBit;
        ++exponent;
    }
    out.Significand = significand;
    out.SignExponent = static_cast<std::uint16_t>(exponent | (negative ? TExtendedBits::SignMask : 0));
    return true;
}

}  // namespace rotavix::internal::soft_trig
