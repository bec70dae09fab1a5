#pragma once
// The shapes of written_order.h on TSoftExtended by shorter roads that give
// the same bits: each states beside it why, and evaluates the written order
// wherever that argument does not hold. The software backend's float_sums.h
// calls these; the tests compare them with the written order on both
// backends.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/bit_cast.h"
#include "extended/soft_extended.h"
#include "extended/u128.h"
#include "target/wide_arith.h"
#include "extended/written_order.h"

namespace rotavix::internal::soft {

// A normal float's significand m < 2^24 and biased exponent e: the float is
// m * 2^(e - 150). False for zeros, subnormals, infinities and NaNs, which
// take the written order.
[[gnu::always_inline]] constexpr bool SplitNormal(float f, std::int64_t& m, int& e, bool& negative) {
    const std::uint32_t bits = BitCast<std::uint32_t>(f);
    e = static_cast<int>(bits >> 23) & 0xff;
    negative = (bits >> 31) != 0;
    m = (bits & 0x7fffff) | 0x800000;
    return static_cast<unsigned>(e - 1) < 0xfe;
}

// The exact sum of N <= 4 nonzero terms m[i] * 2^q[i] (the callers take
// their bias off the exponent after), each below
// 2^Width * 2^q[i], when no step of the written order can round it. Every
// term is an integer multiple of 2^low, low the least q; when every q lies
// within 61 - Width of low, every partial sum is such a multiple below
// 2^63 * 2^low in magnitude, which a 64-bit significand holds exactly: then
// each step of the written order is exact and its result is this sum. False
// (fall back) when a term lies too far out, and for a zero sum, whose sign the
// written order decides.
template <int Width, std::size_t N>
[[gnu::always_inline]] constexpr bool ExactSum(const std::int64_t (&m)[N], const int (&q)[N], TExtendedBits& out) {
    static_assert(N <= 4);
    int low = q[0], high = q[0];
    for (std::size_t i = 1; i < N; ++i) {
        low = q[i] < low ? q[i] : low;
        high = q[i] > high ? q[i] : high;
    }
    if (high - low > 61 - Width) return false;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < N; ++i)  // signed terms, shifted as two's complement words
        sum += static_cast<std::int64_t>(static_cast<u64>(m[i]) << (q[i] - low));
    if (sum == 0) return false;
    const bool negative = sum < 0;
    const u64 magnitude = negative ? 0 - static_cast<u64>(sum) : static_cast<u64>(sum);
    const int lz = std::countl_zero(magnitude);
    out = Make(negative, Bias + 63 + low - lz, magnitude << lz);  // magnitude * 2^low, exactly
    return true;
}

template <written::TSubtract Subtract, int TwoPower, std::size_t N>
[[gnu::noinline]] TSoftExtended WrittenSumOfProducts(const float (&a)[N], const float (&b)[N]) {
    return written::SumOfProducts<TSoftExtended, Subtract, TwoPower>(a, b);
}
template <written::TSubtract Subtract, std::size_t N>
[[gnu::noinline]] TSoftExtended WrittenSumOfFloats(const float (&a)[N]) {
    return written::SumOfFloats<TSoftExtended, Subtract>(a);
}

// written::SumOfProducts. A product of two normal floats has at most 48 bits,
// so it is exact in extended and is a term below 2^48 * 2^q, q = ea + eb - 300;
// the factor 2^TwoPower then moves the exponent of a result that stays far
// inside the normal range, exactly as the written multiplication does.
template <written::TSubtract Subtract, int TwoPower = 0, std::size_t N>
[[gnu::always_inline]] inline TSoftExtended SumOfProducts(const float (&a)[N], const float (&b)[N]) {
    std::int64_t m[N];
    int q[N];
    bool normal = true;
    for (std::size_t i = 0; i < N; ++i) {
        std::int64_t ma, mb;
        int ea, eb;
        bool na, nb;
        normal &= SplitNormal(a[i], ma, ea, na);
        normal &= SplitNormal(b[i], mb, eb, nb);
        const bool negative = (na != nb) != static_cast<bool>(Subtract >> i & 1);
        m[i] = negative ? -(ma * mb) : ma * mb;
        q[i] = ea + eb;
    }
    TExtendedBits sum;
    if (normal && ExactSum<48>(m, q, sum)) [[likely]] {
        // The sum is m * 2^(low - 300): its exponent, less 300, plus the factor's.
        sum.SignExponent = static_cast<std::uint16_t>(sum.SignExponent - 300 + TwoPower);
        return TSoftExtended::FromBits(sum);
    }
    return WrittenSumOfProducts<Subtract, TwoPower>(a, b);
}

// written::SumOfFloats: each normal float is a term below 2^24 * 2^(e - 150).
template <written::TSubtract Subtract, std::size_t N>
[[gnu::always_inline]] inline TSoftExtended SumOfFloats(const float (&a)[N]) {
    std::int64_t m[N];
    int q[N];
    bool normal = true;
    for (std::size_t i = 0; i < N; ++i) {
        bool negative;
        normal &= SplitNormal(a[i], m[i], q[i], negative);
        if (negative != static_cast<bool>(Subtract >> i & 1)) m[i] = -m[i];
    }
    TExtendedBits sum;
    if (normal && ExactSum<24>(m, q, sum)) [[likely]] {
        sum.SignExponent = static_cast<std::uint16_t>(sum.SignExponent - 150);
        return TSoftExtended::FromBits(sum);
    }
    return WrittenSumOfFloats<Subtract>(a);
}

// written::ScaledFloat narrowed to float, for a normal float a, a normal
// double b and a product that stays a normal float (else false): the two
// roundings of the written order, to 64 bits and then to 24, on the exact
// product of the significands (below 2^77) rather than on packed values. The
// extended product of two such values lies far inside the extended range, so
// its rounding is the plain one.
[[gnu::always_inline]] constexpr bool ScaledFloatToFloat(float a, double b, float& out) {
    std::int64_t ma;
    int ea;
    bool na;
    const std::uint64_t bBits = BitCast<std::uint64_t>(b);
    const int eb = static_cast<int>(bBits >> 52) & 0x7ff;
    if (!SplitNormal(a, ma, ea, na) || static_cast<unsigned>(eb - 1) >= 0x7fe) return false;
    const u128 p = MulWide(static_cast<u64>(ma), (bBits & ((u64{1} << 52) - 1)) | u64{1} << 52);
    const int lz = std::countl_zero(static_cast<u64>(p >> 64));  // 51 or 52: p in [2^75, 2^77)
    const u128 n = ShiftLeftWide(p, lz);
    u64 high = static_cast<u64>(n >> 64);
    const auto low = static_cast<u64>(n);
    // To 64 bits, nearest even; a carry to 2^64 leaves 2^63 one binade up.
    high += (low > Half) | ((low == Half) & high);
    int carry = 0;
    if (high == 0) {
        high = IntegerBit;
        carry = 1;
    }
    // The leading bit's exponent: p 2^(ea - 150 + eb - 1075), p's leading bit 2^(127 - lz).
    const int biased = 127 - lz + carry + ea - 150 + eb - 1075 + 127;
    if (biased < 1 || biased > 253) return false;
    // To 24 bits, nearest even: the rounded significand holds the integer
    // bit, which adds one to the exponent field, and a carry one more.
    constexpr u64 half = u64{1} << 39;
    const u64 kept = high >> 40, rest = high & ((half << 1) - 1);
    const u64 rounded = kept + ((rest > half) | ((rest == half) & kept & 1));
    const bool negative = na != ((bBits >> 63) != 0);
    // biased <= 253: a carry reaches the field 254 at most, a finite float.
    out = BitCast<float>((negative ? 0x80000000u : 0u) |
                         ((static_cast<std::uint32_t>(biased - 1) << 23) + static_cast<std::uint32_t>(rounded)));
    return true;
}

// written::SignedHalf. Multiplying by +1 or -1 is exact and sets the sign;
// multiplying by 0.5 then lowers the exponent by one, exactly, for a normal
// value above the smallest binade. Zeros, NaNs (whose sign a product keeps),
// denormals and any other factor take the written order.
constexpr TSoftExtended SignedHalf(TSoftExtended root, float sign) {
    const TExtendedBits r = root.Bits();
    const std::uint32_t s = BitCast<std::uint32_t>(sign);
    if (IsOrdinary(r) && r.BiasedExponent() > 1 && (s & 0x7fffffff) == 0x3f800000) {
        const std::uint16_t flip = (s >> 31) ? TExtendedBits::SignMask : 0;
        return TSoftExtended::FromBits({r.Significand, static_cast<std::uint16_t>((r.SignExponent - 1) ^ flip)});
    }
    return written::SignedHalf(root, sign);
}

// written::SignOfDifference. a - b rounded to extended has the sign of the
// exact difference and is zero only when a == b (the smallest nonzero
// difference of floats, 2^-149, lies far above extended's underflow), and a
// zero of either sign counts as not negative: so the test is a >= b. The
// difference is a NaN when an operand is one, or for equal infinities.
inline written::TDifferenceSign SignOfDifference(float a, float b) {
    const std::uint32_t ua = BitCast<std::uint32_t>(a) & 0x7fffffff, ub = BitCast<std::uint32_t>(b) & 0x7fffffff;
    const bool nan = ua > 0x7f800000 || ub > 0x7f800000 || (ua == 0x7f800000 && a == b);
    if (nan) return written::TDifferenceSign::Unordered;
    return a >= b ? written::TDifferenceSign::NotNegative : written::TDifferenceSign::Negative;
}

}  // namespace rotavix::internal::soft
