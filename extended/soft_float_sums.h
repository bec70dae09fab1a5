#pragma once
// The shapes of written_order.h on TSoftExtended by shorter roads that give
// the same bits: each states beside it why, and evaluates the written order
// wherever that argument does not hold. The software backend's float_sums.h
// calls these; the tests compare them with the written order on both
// backends.

#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "base/bit_cast.h"
#include "extended/soft_extended.h"
#include "extended/written_order.h"

namespace rotavix::soft {

// A term of a sum: Magnitude * 2^Low, subtracted when Negative; a zero term
// has Magnitude 0.
struct TExactTerm {
    u64 Magnitude = 0;
    int Low = 0;
    bool Negative = false;
};

// A zero or normal float as m * 2^q with m < 2^24 (m = 0 for a zero); false
// for subnormals, infinities and NaNs.
constexpr bool SplitFloat(float f, u64& m, int& q, bool& negative) {
    const std::uint32_t bits = BitCast<std::uint32_t>(f);
    const int e = static_cast<int>(bits >> 23) & 0xff;
    negative = (bits >> 31) != 0;
    m = 0;
    q = 0;
    if ((bits << 1) == 0) return true;
    if (e == 0 || e == 0xff) return false;
    m = (bits & 0x7fffff) | 0x800000;
    q = e - 150;  // 1.f * 2^(e - 127) = m * 2^(e - 127 - 23)
    return true;
}

// The exact sum of terms below 2^Width * 2^Low each, when no step of the
// written order can round it. Every nonzero term is an integer multiple of
// 2^low, low the least Low among them; when every term's top (Low + Width)
// lies at most 61 above low, every partial sum of at most four terms is such
// a multiple below 2^63 * 2^low in magnitude, which a 64-bit significand holds
// exactly: then each step of the written order is exact and its result is
// this sum. False (fall back) when a term lies too far out, and for a zero
// sum, whose sign the written order decides.
template <int Width, std::size_t N>
constexpr bool ExactSum(const std::array<TExactTerm, N>& terms, TExtendedBits& out) {
    static_assert(N <= 4);
    int low = INT_MAX, top = INT_MIN;
    for (const TExactTerm& t : terms) {
        if (t.Magnitude == 0) continue;
        low = t.Low < low ? t.Low : low;
        top = t.Low + Width > top ? t.Low + Width : top;
    }
    if (low == INT_MAX || top - low > 61) return false;
    std::int64_t sum = 0;
    for (const TExactTerm& t : terms) {
        if (t.Magnitude == 0) continue;
        const auto v = static_cast<std::int64_t>(t.Magnitude << (t.Low - low));
        sum += t.Negative ? -v : v;
    }
    if (sum == 0) return false;
    const bool negative = sum < 0;
    const u64 magnitude = negative ? 0 - static_cast<u64>(sum) : static_cast<u64>(sum);
    const int lz = std::countl_zero(magnitude);
    out = Make(negative, Bias + 63 + low - lz, magnitude << lz);  // magnitude * 2^low, exactly
    return true;
}

// written::SumOfProducts. A product of two floats has at most 48 bits, so it
// is exact in extended and is a term below 2^48 * 2^(qa + qb); the factor
// 2^TwoPower then moves the exponent of a result that stays far inside the
// normal range, exactly as the written multiplication does.
template <written::TSubtract Subtract, int TwoPower = 0, std::size_t N>
constexpr TSoftExtended SumOfProducts(const float (&a)[N], const float (&b)[N]) {
    std::array<TExactTerm, N> terms{};
    bool split = true;
    for (std::size_t i = 0; i < N; ++i) {
        u64 ma, mb;
        int qa, qb;
        bool na, nb;
        split &= SplitFloat(a[i], ma, qa, na) & SplitFloat(b[i], mb, qb, nb);
        terms[i] = {ma * mb, qa + qb, (na != nb) != static_cast<bool>(Subtract >> i & 1)};
    }
    TExtendedBits sum;
    if (split && ExactSum<48>(terms, sum)) {
        sum.SignExponent = static_cast<std::uint16_t>(sum.SignExponent + TwoPower);
        return TSoftExtended::FromBits(sum);
    }
    return written::SumOfProducts<TSoftExtended, Subtract, TwoPower>(a, b);
}

// written::SumOfFloats: each float is a term below 2^24 * 2^q.
template <written::TSubtract Subtract, std::size_t N>
constexpr TSoftExtended SumOfFloats(const float (&a)[N]) {
    std::array<TExactTerm, N> terms{};
    bool split = true;
    for (std::size_t i = 0; i < N; ++i) {
        bool negative;
        split &= SplitFloat(a[i], terms[i].Magnitude, terms[i].Low, negative);
        terms[i].Negative = negative != static_cast<bool>(Subtract >> i & 1);
    }
    TExtendedBits sum;
    if (split && ExactSum<24>(terms, sum)) return TSoftExtended::FromBits(sum);
    return written::SumOfFloats<TSoftExtended, Subtract>(a);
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

}  // namespace rotavix::soft
