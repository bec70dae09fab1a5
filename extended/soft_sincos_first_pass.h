#pragma once
// The first pass of the software sine and cosine: only as precise as the
// decision of a 64-bit rounding needs. For 2^-7 <= |r| <= pi66/4 it works to
// about 2^-96 from one 64-bit word d = |r| - j/256, series tails in single
// words and the 2-word products formed from three 64 x 64 products; below
// 2^-7 it is the 2-word kernel of soft_trig_kernels.h. Where its bound
// leaves a rounding open, the caller's 4-word pass decides.

#include <bit>
#include <cstdint>

#include "extended/soft_trig_kernels.h"
#include "extended/u128.h"
#include "extended/wide_fixed.h"
#include "target/wide_arith.h"

namespace rotavix::internal::soft_trig {

// Nodes j/256, j = 0..201: |r| <= pi66/4 < 202/256. In .rodata, built by the
// compiler.
inline constexpr int FineNodes = 202;
inline constexpr TSinCosTable<2, FineNodes> FineSinCos = MakeSinCosTable<2, FineNodes, 256>();

// The bound of the node path's results, in units of 2^-128 (the budget at
// FineSinCosKernel gives 2^30.3): a result within 2^(32 + lz) units of a
// midpoint, lz its leading zeros (at most 7), is left to the second pass,
// for |r| uniform in [2^-7, pi66/4] once in about 3 10^8 SinCos calls.
inline constexpr u64 FineErrorUnits = u64{1} << 32;

// round(2^p / q) for p <= 126.
constexpr u64 RoundedRatio(int p, u64 q) { return static_cast<u64>(((u128{1} << p) + q / 2) / q); }

// sin |r| and cos |r| for 2^-7 <= |r| <= pi66/4, |r| = r 2^-128 a multiple
// of 2^-72 (every reduced argument is one of 2^-65, and a double of at least
// 2^-7 one of 2^-59). Results in units of 2^-128, each within
// FineErrorUnits of the true value.
//
// |r| = j/256 + d, 0 <= d = D 2^-72 < 2^-8, u = d^2 < 2^-16, and with the
// table's S = sin(j/256), C = cos(j/256):
//   sin |r| = S - S v + C s,  cos |r| = C - C v - S s,  where
//   s = sin d = d - d^3/6 + d^5 H - e_s,  H = 1/120 - u/5040 + u^2/9!,
//   v = 1 - cos d = u/2 - u^2 G + e_v,     G = 1/24 - u/720 + u^2/8!,
// the series left out 0 <= e_s <= d^11/11! < 2^-113.2 and
// 0 <= e_v <= u^5/10! < 2^-101.7 (alternating, terms falling).
//
// Error budget, in units of 2^-128 (U):
//   w = floor(u 2^80) and w2 = floor(w^2 / 2^64) = u^2 2^96 - [0, 3);
//   g = G 2^68 and h = H 2^70 within 2 each (coefficients within 1/2, each
//   truncated step below 1, w's own error below 2^-20);
//   u/2 = uu >> 17 within 1; u^2 G = (w2 g) >> 36 within
//   (3 g + 2 u^2 2^96) 2^-36 + 1 < 2^30.1;  so |v error| < 2^30.2;
//   d^3/6: x = d^3 2^128 within 1, x Sixth / 2^128 within 1/6 + 3;
//   d^5 H = (D y) >> 46 with y = (w2 h) >> 64 within 3 h/2^64 + 2 + 1 < 6,
//   so within 6 D 2^-46 + 1 < 2^20.6;  so |s error| < 2^20.7 (e_s included);
//   table entries within 1/2 + 2^-50, each MulHighOfThree below by under 3.
// sin: 1/2 + 3 + 3 + 0.71 |v error| + |s error| < 2^29.8;
// cos: 1/2 + 3 + 3 + |v error| + 0.71 |s error| < 2^30.3.
// Both in one u128 each (FineSinCosKernel below gives them as TApprox<2>).
inline void NodeSinCos(u128 r, u128& sine, u128& cosine) {
    using wide::MulHighOfThree;
    constexpr u64 G0 = RoundedRatio(68, 24), G1 = RoundedRatio(68, 720), G2 = RoundedRatio(68, 40320);
    constexpr u64 H0 = RoundedRatio(70, 120), H1 = RoundedRatio(70, 5040), H2 = RoundedRatio(70, 362880);
    constexpr u128 Sixth = ((u128{1} << 127) + 1) / 3;  // round(2^128 / 6), 1/3 above it

    const auto j = static_cast<unsigned>(r >> 120);  // 2..201
    const u128 d = r & ((u128{1} << 120) - 1);       // d 2^128, exact
    const auto dWord = static_cast<u64>(d >> 56);    // D = d 2^72, exact
    const u128 uu = MulWide(dWord, dWord);           // u 2^144, exact
    const auto w = static_cast<u64>(uu >> 64);
    const auto w2 = static_cast<u64>(MulWide(w, w) >> 64);
    // Horner in single words: every product of w with a coefficient is
    // u 2^80 times it, so each step drops 80 bits.
    const u64 g = G0 - static_cast<u64>(MulWide(w, G1 - static_cast<u64>(MulWide(w, G2) >> 80)) >> 80);
    const u64 h = H0 - static_cast<u64>(MulWide(w, H1 - static_cast<u64>(MulWide(w, H2) >> 80)) >> 80);
    const u128 v = (uu >> 17) - (MulWide(w2, g) >> 36);
    // d^3 = D^3 2^-216 from D times the two words of uu; x = D^3 >> 88 < 2^104.
    const u128 x = (MulWide(static_cast<u64>(uu >> 64), dWord) + (MulWide(static_cast<u64>(uu), dWord) >> 64)) >> 24;
    const u128 fifth = MulWide(dWord, static_cast<u64>(MulWide(w2, h) >> 64)) >> 46;  // d^5 H
    const u128 s = d - MulHighOfThree(x, Sixth) + fifth;

    const u128 sj = wide::AsU128(FineSinCos.Sin[j]), cj = wide::AsU128(FineSinCos.Cos[j]);
    sine = sj - MulHighOfThree(sj, v) + MulHighOfThree(cj, s);
    cosine = cj - MulHighOfThree(cj, v) - MulHighOfThree(sj, s);
}

inline void FineSinCosKernel(u128 r, TApprox<2>& sine, TApprox<2>& cosine) {
    u128 s, c;
    NodeSinCos(r, s, c);
    sine = {wide::FromU128(s), 0};
    cosine = {wide::FromU128(c), 0};
}

// RoundToExtended of a node path result y 2^-128 (y > 2^120, as every sine
// and cosine of |r| in [2^-7, pi66/4] is), with FineErrorUnits, on the u128
// itself: the same steps for N = 2, Scale 0.
[[gnu::always_inline]] inline bool RoundFine(u128 y, bool negative, TExtendedBits& out) {
    const int lz = std::countl_zero(static_cast<u64>(y >> 64));
    const u128 normalised = ShiftLeftWide(y, lz);
    const auto rest = static_cast<u64>(normalised);  // the bits after the significand
    constexpr u64 Half = u64{1} << 63;
    const bool up = rest >= Half;
    if ((up ? rest - Half : Half - rest) <= FineErrorUnits << lz) return false;
    out = PackRounded(static_cast<u64>(normalised >> 64), up, TExtendedBits::Bias - 1 - lz, negative);
    return true;
}

// The bound of CoarseSinCos, in units of 2^-64 (the budget there gives 9.4).
inline constexpr u64 CoarseErrorUnits = 11;

// sin |r| and cos |r| for |r| as NodeSinCos takes it, in single words: units
// of 2^-64, each within CoarseErrorUnits of the true value. For callers that
// need far less than a rounding decision does (the float rotation matrix).
//
// |r| = j/256 + d as there; in units of 2^-64 (one unit: 1), each truncated
// product below its exact value by under 1:
//   D = floor(d 2^64) < 2^56, under 1 off; u = D^2 >> 64 within 1.01 of d^2;
//   d^3 = (u D) >> 64 within 1.01; d^5 = (d^3 u) >> 64 within 1.01;
//   s = D - d^3/6 + d^5/120 within 1 + 1.2 + 1.01, d^7/7! (0.06) left out: 3.3;
//   u^2 = (u u) >> 64 within 1.01, u^3 = (u^2 u) >> 64 within 1.01;
//   v = u/2 - u^2/24 + u^3/720 within 1.01 + 1.05 + 1.01, u^4/8! < 2^-79
//   left out: 3.1;
//   S, C the table's top words, within 1; C s within 3.3 + 1, S v within
//   3.1 + 1 (S, C < 1, s, v < 2^-7 keep their errors' products far below 1).
// sin: 1 + 4.3 + 4.1 = 9.4;  cos: 1 + 4.1 + 4.3 = 9.4.
inline void CoarseSinCos(u128 r, u64& sine, u64& cosine) {
    const auto high = [](u64 a, u64 b) { return static_cast<u64>(MulWide(a, b) >> 64); };
    constexpr u64 Sixth = ~u64{0} / 6, Part120 = ~u64{0} / 120, Part24 = ~u64{0} / 24, Part720 = ~u64{0} / 720;
    const auto j = static_cast<unsigned>(r >> 120);  // 2..201
    const auto d = static_cast<u64>((r & ((u128{1} << 120) - 1)) >> 64);
    const u64 u = high(d, d), d3 = high(u, d), u2 = high(u, u);
    const u64 s = d - high(d3, Sixth) + high(high(d3, u), Part120);
    const u64 v = (u >> 1) - high(u2, Part24) + high(high(u2, u), Part720);
    const u64 sj = FineSinCos.Sin[j].W[1], cj = FineSinCos.Cos[j].W[1];
    sine = sj + high(cj, s) - high(sj, v);
    cosine = cj - high(cj, v) - high(sj, s);
}

// sin |r| and cos |r| for 0 < |r| <= pi66/4, |r| = Magnitude 2^-Shift as
// SinCosKernel takes it; returns the bound of both results, in units of
// their last word.
inline u64 SinCosFirstPass(const TWide<2>& magnitude, int shift, TApprox<2>& sine, TApprox<2>& cosine) {
    if (shift < 7) {
        const u128 r = ShiftRightWide(wide::AsU128(magnitude), shift);
        if ((r & ((u128{1} << 56) - 1)) == 0) {
            FineSinCosKernel(r, sine, cosine);
            return FineErrorUnits;
        }
    }
    SinCosKernel(magnitude, shift, sine, cosine);
    return ErrorUnits;
}

}  // namespace rotavix::internal::soft_trig
