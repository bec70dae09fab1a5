#pragma once
// The first pass of the software arctangent for 2^-8 <= |t| < 2^8: atan z for
// z = |t| or z = 1/|t| in [2^-8, 1) from its Taylor polynomial about the node
// c = j/128 nearest to z, to about 2^-93, which decides the rounding of all
// but about one result in 2^21 (|t| near 2^-8) to 2^29 (|t| near 1; SoftAtan
// takes the general passes of soft_trig_kernels.h for the rest). One 128/64
// division (for 1/|t|) and 22 products of 64 x 64 bits, no more than five of
// them in a chain, where the general first pass takes a reciprocal and about
// 150 products.
//
// atan(c + d) = atan c + sum over k >= 1 of A_k d^k, A_k = g_(k-1) / k, where
// 1/(1 + (c + d)^2) = sum g_n d^n, so (1 + c^2) g_n + 2c g_(n-1) + g_(n-2) = 0:
// small-integer steps for c = j/128. |A_k| <= (1 + c^2)^(-k/2) / k <= 1/k, as
// A_k = (-1)^(k+1) Im(w^k) / k for w = (c + i) / (1 + c^2), |w| <= 1.
//
// With d = +-x 2^-7, 0 <= x <= 1/2, the polynomial is evaluated as
// B_0 + x (B_1 + x (... + x B_11)), B_k = (+-1)^k A_k 2^-7k, |B_k| <= 2^-7k / k:
// Q_4 = B_4 + ... + B_11 x^7 in single signed words scaled 2^-92 (every
// partial value is below 2^-29.9), B_0..B_3 and the sums of the terms below
// x^4 in signed 128-bit words scaled 2^-127. Error, in units u = 2^-92 and
// w = 2^-127: each coefficient is rounded (half a unit), each product
// truncated (one unit of each part; x^2 and x^4 are below 2^-126 short, and
// x^2, x^4 short by 2^-64 in their top words for Q_4), so Q_4 is off by at
// most 4.4 u, B_0 + x B_1 and B_2 + x B_3 by 3.75 w, x^2 (B_2 + x B_3) by
// 5 w and x^4 Q_4 by 2 w + 4.4 u / 16: atan z is off by at most 0.28 u + 11 w
// < 2^-93.8. The terms from d^12 on add less than 2^-96 / 12 and 1/|t|'s
// truncation 2^-126: below 2^-93 in all.

#include <array>
#include <bit>
#include <cstdint>

#include "extended/soft_trig_kernels.h"

namespace rotavix::internal::soft_trig {

using i64 = std::int64_t;
using i128 = __int128;

// The first pass's bound, in units of 2^-128 of the result's fixed point (as
// RoundToExtended's ErrorUnits): 2^-93, above the error budget.
inline constexpr u64 TaylorAtanErrorUnits = u64{1} << 35;

inline constexpr int TaylorAtanWideTerms = 4;  // B_0..B_3, signed, scaled 2^-127
inline constexpr int TaylorAtanTerms = 12;     // B_4..B_11 in single words, scaled 2^-92

// 128 bytes, on two cache lines.
struct alignas(64) TTaylorAtanNode {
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

constexpr u128 SignExtend(i64 v) { return static_cast<u128>(static_cast<i128>(v)); }

// x q / 2^128 for an unsigned 128-bit x and a two's complement 128-bit q,
// less than 3 units short: x_h q_h + (x_h q_l + x_l q_h) / 2^64, each part
// truncated, x_l q_l left out.
constexpr u128 MulHighSigned(u128 x, u128 q) {
    const auto xHigh = static_cast<u64>(x >> 64), qHigh = static_cast<u64>(q >> 64);
    u128 r = MulWide(xHigh, qHigh) + (MulWide(xHigh, static_cast<u64>(q)) >> 64);
    if (static_cast<i64>(qHigh) < 0) r -= u128{xHigh} << 64;
    return r + SignExtend(MulHighSigned(static_cast<u64>(x), static_cast<i64>(qHigh)));
}

// floor(x q / 2^64) for an unsigned 128-bit x and a signed q: x_h q exactly,
// x_l q / 2^64 truncated.
constexpr u128 MulSigned(u128 x, i64 q) {
    const auto xHigh = static_cast<u64>(x >> 64);
    const u128 r = MulWide(xHigh, static_cast<u64>(q)) - (q < 0 ? u128{xHigh} << 64 : 0);
    return r + SignExtend(MulHighSigned(static_cast<u64>(x), q));
}

// The square of an unsigned 128-bit x, over 2^128, less than 2 units short.
constexpr u128 Square(u128 x) {
    const auto xHigh = static_cast<u64>(x >> 64);
    return MulWide(xHigh, xHigh) + (MulWide(xHigh, static_cast<u64>(x)) >> 63);
}

// Negated when flip is all ones, unchanged when it is zero.
template <class T>
constexpr T FlipSign(T v, T flip) {
    return (v ^ flip) - flip;
}

// atan z 2^127 for z = Z 2^-128 in [2^-8, 1), Z exact or 1/|t| truncated;
// the error bound is the header's. The polynomial is summed as
// (B_0 + x B_1) + x^2 (B_2 + x B_3) + x^4 Q_4, and Q_4 by pairs too, so that
// no more than five products depend on one another.
inline u128 TaylorAtanKernel(u128 z) {
    const auto top = static_cast<u64>(z >> 64);
    const u64 j = (top >> 57) + ((top >> 56) & 1);  // 1..128
    const u128 d = z - (u128{j} << 121);            // z - j/128, two's complement, |d| <= 2^120
    // d = -x 2^-7 below the node, where the odd terms change sign. The side is
    // as good as random, so it is a mask, not a branch.
    const i64 flip = static_cast<i64>(d >> 64) >> 63;  // all ones below the node
    const u128 wideFlip = SignExtend(flip);
    const u128 x = FlipSign(d, wideFlip) << 7;  // x 2^128, x <= 1/2
    const TTaylorAtanNode& node = TaylorAtanTable().Nodes[j];
    const u128 x2 = Square(x), x4 = Square(x2);  // x^2 <= 1/4, x^4 <= 1/16
    const auto xHigh = static_cast<u64>(x >> 64), x2High = static_cast<u64>(x2 >> 64);
    const auto x4High = static_cast<u64>(x4 >> 64);

    const std::array<i64, TaylorAtanTerms - TaylorAtanWideTerms>& b = node.Tail;  // B_4..B_11, scaled 2^-92
    const i64 b45 = b[0] + MulHighSigned(xHigh, FlipSign(b[1], flip));
    const i64 b67 = b[2] + MulHighSigned(xHigh, FlipSign(b[3], flip));
    const i64 b89 = b[4] + MulHighSigned(xHigh, FlipSign(b[5], flip));
    const i64 b1011 = b[6] + MulHighSigned(xHigh, FlipSign(b[7], flip));
    const i64 tail = (b45 + MulHighSigned(x2High, b67)) + MulHighSigned(x4High, b89 + MulHighSigned(x2High, b1011));

    const std::array<u128, TaylorAtanWideTerms>& c = node.Wide;  // B_0..B_3, scaled 2^-127
    const u128 c01 = c[0] + MulHighSigned(x, FlipSign(c[1], wideFlip));
    const u128 c23 = c[2] + MulHighSigned(x, FlipSign(c[3], wideFlip));
    // x^4 Q_4: x^4 2^128 Q_4 2^92 / 2^64, to 2^-127
    return c01 + MulHighSigned(x2, c23) + static_cast<u128>(static_cast<i128>(MulSigned(x4, tail)) >> 29);
}

// atan |t| for |t| = significand 2^(e-63), -8 <= e <= 7, |t| != 1, in the form
// RoundTaylorAtan takes: Value 2^(Scale - 128), error below TaylorAtanErrorUnits units.
inline TApprox<2> TaylorAtan(u64 significand, int e) {
    // |t| > 1: atan|t| / 2 = pi/4 - atan(1/|t|) / 2, 1/|t| = (2^127 / significand) 2^(-64-e).
    // Which of the two |t| is, is as good as random: both z are formed and one
    // is selected, the division being cheaper than a mispredicted branch.
    // (2^127 - 1) / significand = high + rest / significand (2^127 / significand
    // but for significand 2^63, where it is 2^64 - 1 + (2^63 - 1) / 2^63), and
    // rest 2^64 / significand = rest (high + f) 2^-63 with 0 <= f < 1: rest high 2^-63
    // is at most 2 short and below 2^64, rest being below significand. 1/|t| 2^128
    // ends up less than 4 units short.
    const bool large = e >= 0;
    u64 rest;
    const u64 high = DivideWide((u128{1} << 127) - 1, significand, rest);
    const auto low = static_cast<u64>(MulWide(rest, high) >> 63);
    const u128 reciprocal = ShiftRightWide((u128{high} << 64) | low, large ? e : 0);
    // significand 2^(65+e) for e < 0 (unused otherwise), in two shifts, the
    // variable one below 64: in WebAssembly no branch on e.
    const u128 direct = ShiftLeftWide(u128{significand} << 57, large ? 0 : 8 + e);
    const u128 q = TaylorAtanKernel(large ? reciprocal : direct);
    return {wide::FromU128(large ? TaylorAtanTable().QuarterPi - q : q << 1), large ? 1 : 0};
}

// The nearest 64-bit-significand value of y (y >= 2^-9, as every TaylorAtan
// result), or false when y's error bound reaches across a rounding midpoint.
inline bool RoundTaylorAtan(const TApprox<2>& y, bool negative, TExtendedBits& out) {
    const u128 value = wide::AsU128(y.Value);
    const int lz = std::countl_zero(static_cast<u64>(value >> 64));
    const u128 normal = ShiftLeftWide(value, lz);
    u64 significand = static_cast<u64>(normal >> 64);
    const auto rest = static_cast<u64>(normal);  // the bits after the significand
    // |rest - 1/2| without a branch: which side of the midpoint is as good as random
    const auto offset = static_cast<i64>(rest - (u64{1} << 63));
    const u64 side = static_cast<u64>(offset >> 63);  // all ones below the midpoint
    if (((static_cast<u64>(offset) ^ side) - side) <= TaylorAtanErrorUnits << lz) return false;
    int exponent = TExtendedBits::Bias - 1 + y.Scale - lz;
    significand += side + 1;  // one more above the midpoint
    if (significand == 0) {  // carried into the next binade
        significand = IntegerBit;
        ++exponent;
    }
    out.Significand = significand;
    out.SignExponent = static_cast<std::uint16_t>(exponent | (negative ? TExtendedBits::SignMask : 0));
    return true;
}

}  // namespace rotavix::internal::soft_trig
