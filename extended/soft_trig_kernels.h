#pragma once
// The fixed-point kernels of the software sine, cosine and arctangent, for a
// working width of N 64-bit words: coefficient tables built by the compiler,
// the series, a reciprocal, and the rounding of an approximation whose error
// is bounded to the nearest 64-bit-significand value.
//
// Every kernel result carries a bound on its error. A result is rounded only
// when no value inside that bound lies on the other side of a rounding
// midpoint; otherwise the caller repeats the computation with more words.
// The sine, cosine and arctangent of a nonzero rational number are
// transcendental, so the true value is never a midpoint itself.

#include <array>
#include <bit>
#include <cstdint>

#include "target/wide_arith.h"
#include "extended/extended_bits.h"
#include "extended/wide_fixed.h"

namespace rotavix::internal::soft_trig {

using wide::TWide;
using wide::u64;

// An approximation of Value * 2^Scale (Value read as a fraction in [0, 1))
// whose error is below ErrorUnits * 2^(Scale - 64 N).
template <int N>
struct TApprox {
    TWide<N> Value;
    int Scale = 0;
};

// The bound every kernel of this file keeps, in units of its last word. By
// the error budget of each kernel (truncated products, rounded coefficients
// and table entries, the series left out) none exceeds 16 units; the margin
// costs a second pass on no more than one random argument in 2^45.
inline constexpr u64 ErrorUnits = 64;

// The nearest N-word value of an (N+1)-word one.
template <int N>
constexpr TWide<N> RoundTop(const TWide<N + 1>& a) {
    TWide<N> r = wide::Top<N>(a);
    TWide<N> half{};
    half.W[0] = a.W[0] >> 63;
    return wide::Add(r, half);
}

template <int N>
constexpr TWide<N> AllOnes() {
    TWide<N> r;
    for (u64& w : r.W) w = ~u64{0};
    return r;
}

// A lower bound of log2(n!), so that the term counts below err on the long side.
constexpr int Log2FactorialAtLeast(int n) {
    int s = 0;
    for (int k = 2; k <= n; ++k) s += std::bit_width(static_cast<unsigned>(k)) - 1;
    return s;
}

// Terms of the series in u = d^2 for |d| < 2^-7 (sine and cosine) or
// |h| < 2^-8 (arctangent), so that the first term left out is below
// 2^-(64 N + 8).
template <int N>
constexpr int SinTerms() {  // d^(2K+3)/(2K+3)! is left out
    int k = 1;
    while (7 * (2 * k + 3) + Log2FactorialAtLeast(2 * k + 3) < 64 * N + 8) ++k;
    return k;
}
template <int N>
constexpr int CosTerms() {  // d^(2K+2)/(2K+2)! is left out
    int k = 1;
    while (7 * (2 * k + 2) + Log2FactorialAtLeast(2 * k + 2) < 64 * N + 8) ++k;
    return k;
}
template <int N>
constexpr int AtanTerms() {  // h^(2K+3)/(2K+3) is left out
    int k = 1;
    while (8 * (2 * k + 3) < 64 * N + 8) ++k;
    return k;
}

// 1/(first)!, 1/(first+2)!, ... rounded to N words (first >= 2).
template <int N, int K>
constexpr std::array<TWide<N>, K> InverseFactorials(int first) {
    std::array<TWide<N>, K> c{};
    TWide<N + 1> f = wide::Fraction<N + 1>(1, 2);  // 1/2!
    int k = 2, m = 0;
    while (m < K) {
        if (k == first + 2 * m) c[m++] = RoundTop<N>(f);
        ++k;
        wide::DivSmall(f, static_cast<u64>(k));
    }
    return c;
}

// 1/3, 1/5, ... rounded to N words.
template <int N, int K>
constexpr std::array<TWide<N>, K> InverseOdds() {
    std::array<TWide<N>, K> c{};
    for (int m = 0; m < K; ++m) c[m] = RoundTop<N>(wide::Fraction<N + 1>(1, 2 * m + 3));
    return c;
}

// Where each series may go on in single words. In the first pass the terms
// from c[Tail] on end up multiplied by at least d u^4 < 2^-63 (sine), u^5 <
// 2^-70 (cosine) or h u^4 < 2^-72 (arctangent), so the top words of their
// partial sums, off by at most 2 units of 2^-64, move the result by at most 4
// units of 2^-128. The wider pass keeps every word.
template <int N>
struct TSeries {
    static constexpr std::array<TWide<N>, SinTerms<N>()> Sin = InverseFactorials<N, SinTerms<N>()>(3);
    static constexpr std::array<TWide<N>, CosTerms<N>()> Cos = InverseFactorials<N, CosTerms<N>()>(2);
    static constexpr std::array<TWide<N>, AtanTerms<N>()> Atan = InverseOdds<N, AtanTerms<N>()>();
    static constexpr std::size_t SinTail = N == 2 ? 3 : Sin.size();
    static constexpr std::size_t CosTail = N == 2 ? 4 : Cos.size();
    static constexpr std::size_t AtanTail = N == 2 ? 3 : Atan.size();
};

// c[0] - u (c[1] - u (c[2] - ...)), from c[Tail] on in the top words alone.
// Each coefficient exceeds u times the rest, so every partial value is positive.
template <std::size_t Tail, int N, std::size_t K>
constexpr TWide<N> AlternatingHorner(const std::array<TWide<N>, K>& c, const TWide<N>& u) {
    static_assert(Tail >= 1 && Tail <= K);
    TWide<N> t{};
    std::size_t next = K - 1;  // the coefficient t is to be subtracted from
    if constexpr (Tail < K) {
        u64 top = c[K - 1].W[N - 1];
        for (std::size_t m = K - 1; m-- > Tail;)
            top = c[m].W[N - 1] - static_cast<u64>(MulWide(u.W[N - 1], top) >> 64);
        t.W[N - 1] = top;
        next = Tail - 1;
    } else {
        t = c[K - 1];
        next = K - 2;
    }
#pragma GCC unroll 32
    for (std::size_t i = 0; i <= next; ++i) t = wide::Sub(c[next - i], wide::MulHigh(u, t));
    return t;
}

// Nodes j/128 for the sine and cosine: |r| <= pi66/4 < 101/128.
inline constexpr int SinCosNodes = 101;

template <int N, int Nodes = SinCosNodes>
struct TSinCosTable {
    std::array<TWide<N>, Nodes> Sin{}, Cos{};
};

// sin(j/Step) and cos(j/Step), j < Nodes, by their Taylor series, one guard
// word wide (each truncated term costs below one unit of the guard word),
// then rounded: within half a unit of the last word and 2^-50 of one. The
// cosine is summed modulo 1 from 1 = 0 (mod 1), as every cos(j/Step) with
// j >= 1 lies in (0, 1). Entry 0 is left zero.
template <int N, int Nodes = SinCosNodes, u64 Step = 128>
constexpr TSinCosTable<N, Nodes> MakeSinCosTable() {
    TSinCosTable<N, Nodes> table;
    for (int j = 1; j < Nodes; ++j) {
        TWide<N + 1> term = wide::Fraction<N + 1>(static_cast<u64>(j), Step);  // z^n / n!
        TWide<N + 1> sine = term, cosine{};
        for (int n = 2; !term.IsZero(); ++n) {
            const u64 carry = wide::MulSmall(term, static_cast<u64>(j));
            wide::DivSmall(term, Step * static_cast<u64>(n), carry);
            switch (n % 4) {
                case 0: cosine = wide::Add(cosine, term); break;
                case 1: sine = wide::Add(sine, term); break;
                case 2: cosine = wide::Sub(cosine, term); break;
                case 3: sine = wide::Sub(sine, term); break;
            }
        }
        table.Sin[j] = RoundTop<N>(sine);
        table.Cos[j] = RoundTop<N>(cosine);
    }
    return table;
}

// Nodes j/128, j = 0..128, for the arctangent of [0, 1].
inline constexpr int AtanNodes = 129;

// atan(p/q) for 0 < p < q by Euler's series atan x = sum over n >= 0 of
// (2^2n (n!)^2 / (2n+1)!) x^(2n+1) / (1 + x^2)^(n+1), which for x = p/q is
// t_0 = pq/(p^2+q^2), t_n = t_(n-1) * 2n p^2 / ((2n+1)(p^2+q^2)): small-integer
// steps only.
template <int M>
TWide<M> EulerAtan(u64 p, u64 q) {
    const u64 norm = p * p + q * q;
    TWide<M> term = wide::Fraction<M>(p * q, norm), sum = term;
    for (u64 n = 1; !term.IsZero(); ++n) {
        const u64 carry = wide::MulSmall(term, 2 * n * p * p);
        wide::DivSmall(term, (2 * n + 1) * norm, carry);
        sum = wide::Add(sum, term);
    }
    return sum;
}

// atan(j/128) = atan((j-1)/128) + atan(128 / (128^2 + j (j-1))), each step a
// series in a ratio below 2^-14.
template <int N>
std::array<TWide<N>, AtanNodes> MakeAtanTable() {
    std::array<TWide<N>, AtanNodes> table{};
    TWide<N + 1> sum{};
    for (u64 j = 1; j < AtanNodes; ++j) {
        sum = wide::Add(sum, EulerAtan<N + 1>(128, 128 * 128 + j * (j - 1)));
        table[j] = RoundTop<N>(sum);
    }
    return table;
}

template <int N>
struct TTables {
    TSinCosTable<N> SinCos = MakeSinCosTable<N>();
    std::array<TWide<N>, AtanNodes> Atan = MakeAtanTable<N>();  // Atan[128] = pi/4
};

// Built once, at first use (well under a millisecond), rather than by the
// compiler, whose evaluation limits the four-word tables exceed.
template <int N>
const TTables<N>& Tables() {
    static const TTables<N> tables;
    return tables;
}

// An N-word copy of a 2-word value (low words zero).
template <int N>
constexpr TWide<N> Widen(const TWide<2>& a) {
    TWide<N> r{};
    r.W[N - 1] = a.W[1];
    r.W[N - 2] = a.W[0];
    return r;
}

// sin |r| and cos |r| for 0 < |r| <= pi66/4, |r| = Magnitude * 2^-Shift with
// Magnitude normalised (top bit set). Below 2^-7 the sine keeps the argument's
// scale, so that tiny arguments keep 64 significant bits; above, both come
// from the nodes j/128: sin(c + d) = sin c (1 - v) + cos c sin d and
// cos(c + d) = cos c (1 - v) - sin c sin d, v = 1 - cos d, 0 <= d < 2^-7.
template <int N>
void SinCosKernel(const TWide<2>& magnitude, int shift, TApprox<N>& sine, TApprox<N>& cosine) {
    using namespace wide;
    const TWide<N> r = Widen<N>(magnitude);
    if (shift >= 7) {
        const TWide<N> u = ShiftRight(MulHigh(r, r), 2 * shift);  // r^2
        sine = {Sub(r, MulHigh(r, MulHigh(u, AlternatingHorner<TSeries<N>::SinTail>(TSeries<N>::Sin, u)))), -shift};
        const TWide<N> v = MulHigh(u, AlternatingHorner<TSeries<N>::CosTail>(TSeries<N>::Cos, u));
        // cos = 1 - v; 1 - 2^-64N stands for 1 when v vanished in the last word
        cosine = {v.IsZero() ? AllOnes<N>() : Sub(TWide<N>{}, v), 0};
        return;
    }
    TWide<N> d = ShiftRight(r, shift);  // |r| in [2^-7, 101/128), exact
    const int j = static_cast<int>(d.W[N - 1] >> 57);
    d.W[N - 1] &= (u64{1} << 57) - 1;
    const TWide<N> u = MulHigh(d, d);
    const TWide<N> sd = Sub(d, MulHigh(d, MulHigh(u, AlternatingHorner<TSeries<N>::SinTail>(TSeries<N>::Sin, u))));
    const TWide<N> v = MulHigh(u, AlternatingHorner<TSeries<N>::CosTail>(TSeries<N>::Cos, u));
    const TSinCosTable<N>& table = Tables<N>().SinCos;
    const TWide<N>& s = table.Sin[j];
    const TWide<N>& c = table.Cos[j];
    sine = {Add(Sub(s, MulHigh(s, v)), MulHigh(c, sd)), 0};
    cosine = {Sub(Sub(c, MulHigh(c, v)), MulHigh(s, sd)), 0};
}

// 1/(2w) for w in (1/2, 1): a 64-bit quotient, then Newton steps
// y <- y + y (1 - 2 w y), each doubling the correct bits. Its one caller
// multiplies it by a difference of at most 2^-8, so for two words 120 correct bits
// (one step from 62: the square of the first error, 2^-124, and a few units
// of truncation) keep that product within two units of its last word; the
// wider pass takes every step to 64 N + 8 bits.
template <int N>
constexpr TWide<N> HalfReciprocal(const TWide<N>& w) {
    constexpr int wanted = N == 2 ? 120 : 64 * N + 8;
    using namespace wide;
    TWide<N> y{};
    u64 rest;
    y.W[N - 1] = w.W[N - 1] == u64{1} << 63 ? ~u64{0} : DivideWide(u128{1} << 127, w.W[N - 1], rest);
    for (int bits = 62; bits < wanted; bits *= 2) {
        const TWide<N> p = ShiftLeft(MulHigh(w, y), 1);  // 2 w y modulo 1: near 0 or near 1
        if (p.W[N - 1] >> 63)
            y = Add(y, MulHigh(y, Sub(TWide<N>{}, p)));
        else
            y = Sub(y, MulHigh(y, p));
    }
    return y;
}

// h - h^3/3 + ... for 0 <= h < 2^-8.
template <int N>
constexpr TWide<N> AtanSeries(const TWide<N>& h) {
    const TWide<N> u = wide::MulHigh(h, h);
    return wide::Sub(h, wide::MulHigh(h, wide::MulHigh(u, AlternatingHorner<TSeries<N>::AtanTail>(TSeries<N>::Atan, u))));
}

// atan z for 0 <= z < 1 in fixed point: the node c = j/128 nearest to z, then
// atan z = atan c + atan((z - c) / (1 + z c)).
template <int N>
TWide<N> AtanKernel(const TWide<N>& z) {
    using namespace wide;
    const u64 top = z.W[N - 1];
    const u64 j = (top >> 57) + ((top >> 56) & 1);  // 0..128
    if (j == 0) return AtanSeries(z);
    TWide<N> diff = z;  // z - c modulo 1 (c = 1 for j = 128 wraps to 0)
    diff.W[N - 1] -= j << 57;
    const bool below = (top >> 56) & 1;  // rounded up, so z < c
    if (below) diff = Sub(TWide<N>{}, diff);
    TWide<N> w = z;  // (1 + z c) / 2 = 1/2 + z j / 256
    const u64 carry = MulSmall(w, j);
    DivSmall(w, 256, carry);
    w.W[N - 1] += u64{1} << 63;
    const TWide<N> h = AtanSeries(MulHigh(diff, HalfReciprocal(w)));
    const TWide<N>& a = Tables<N>().Atan[j];
    return below ? Sub(a, h) : Add(a, h);
}

// atan z for z = Magnitude * 2^-Shift < 2^-8, keeping z's scale.
template <int N>
constexpr TApprox<N> SmallAtanKernel(const TWide<N>& magnitude, int shift) {
    using namespace wide;
    const TWide<N> u = ShiftRight(MulHigh(magnitude, magnitude), 2 * shift);
    return {Sub(magnitude, MulHigh(magnitude, MulHigh(u, AlternatingHorner<TSeries<N>::AtanTail>(TSeries<N>::Atan, u)))), -shift};
}

// atan |t| for a normal |t| = significand 2^(e-63) other than 1.
template <int N>
TApprox<N> MagnitudeAtan(u64 significand, int e) {
    TWide<N> m{};
    m.W[N - 1] = significand;
    if (e < -8) return SmallAtanKernel(m, -e - 1);  // |t| < 2^-8
    if (e < 0) return {AtanKernel(wide::ShiftRight(m, -e - 1)), 0};
    // |t| > 1: atan|t| / 2 = pi/4 - atan(1/|t|) / 2, with 1/|t| = (2^63 / significand) 2^-e.
    TWide<N> reciprocal = m;  // 2^63 / significand, or its half when that is 1
    int shift = e - 1;
    if (significand != u64{1} << 63) {
        u64 rest = u64{1} << 63;  // (2^63 2^(64 N)) / significand, word by word
        for (int i = N - 1; i >= 0; --i) reciprocal.W[i] = DivideWide(u128{rest} << 64, significand, rest);
        shift = e;
    }
    const TWide<N> atanOfReciprocal = AtanKernel(wide::ShiftRight(reciprocal, shift));
    return {wide::Sub(Tables<N>().Atan[128], wide::ShiftRight(atanOfReciprocal, 1)), 1};
}

// The extended value +-(significand + up) 2^(exponent - Bias - 63), a carry to
// 2^64 moving it one binade up.
constexpr TExtendedBits PackRounded(u64 significand, bool up, int exponent, bool negative) {
    if (up && ++significand == 0) {
        significand = u64{1} << 63;
        ++exponent;
    }
    return {significand, static_cast<std::uint16_t>(exponent | (negative ? TExtendedBits::SignMask : 0))};
}

// The nearest 64-bit-significand value of y (y > 0), or false when y's error
// bound (errorUnits units of its last word, below 2^54) reaches across a
// rounding midpoint. With force the bound is ignored.
template <int N>
constexpr bool RoundToExtended(const TApprox<N>& y, bool negative, bool force, TExtendedBits& out,
                               u64 errorUnits = ErrorUnits) {
    const int lz = wide::CountLeadingZeros(y.Value);  // at most 9 for every kernel result
    TWide<N> rest = wide::ShiftLeft(y.Value, lz);
    const u64 significand = rest.W[N - 1];
    rest.W[N - 1] = 0;  // the bits after the significand
    TWide<N> half{};
    half.W[N - 2] = u64{1} << 63;
    const bool up = !wide::Less(rest, half);
    const TWide<N> distance = up ? wide::Sub(rest, half) : wide::Sub(half, rest);
    bool near = distance.W[0] <= errorUnits << lz;
    for (int i = 1; i < N - 1; ++i) near = near && distance.W[i] == 0;
    if (near && !force) return false;
    out = PackRounded(significand, up, TExtendedBits::Bias - 1 + y.Scale - lz, negative);
    return true;
}

}  // namespace rotavix::internal::soft_trig
