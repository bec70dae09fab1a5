// The software backend's shortcuts (extended/soft_float_sums.h) against the
// written order they stand for, evaluated term by term in TSoftExtended and,
// where the unit exists, in long double: the same bits on both sides of each
// shortcut's condition. And the 128/64-bit division from 64-bit pieces
// (extended/wide_halves.h, WebAssembly's) against u128 arithmetic.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "extended/soft_float_sums.h"
#include "extended/wide_halves.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

using test::Bits;
using written::TDifferenceSign;

// A float with this significand (24 bits, leading bit set) times 2^exponent.
float Float(std::uint32_t significand, int exponent) {
    return std::ldexp(static_cast<float>(significand), exponent - 23);
}

// The shortcut, the written order in software and on the unit agree.
template <written::TSubtract Subtract, int TwoPower>
void ExpectSumOfProductsAgrees(const float (&a)[4], const float (&b)[4]) {
    const TExtendedBits shortcut = soft::SumOfProducts<Subtract, TwoPower>(a, b).Bits();
    EXPECT_EQ(shortcut, (written::SumOfProducts<TSoftExtended, Subtract, TwoPower>(a, b).Bits()));
#if defined(__x86_64__)
    EXPECT_EQ(shortcut, Bits(written::SumOfProducts<long double, Subtract, TwoPower>(a, b)));
#endif
}

// Four products of the widest significands, the last ones the span below the
// first: at 13 binades the sum is exact in 64 bits and the shortcut takes it;
// beyond it the sum needs more bits, so a shortcut taken there would round
// differently or overflow, and the written order decides.
TEST(SumOfProducts, SameBitsOnBothSidesOfTheSpanLimit) {
    const std::uint32_t widest = 0xffffff, odd = 0xc00001;
    for (int span = 0; span <= 40; ++span) {
        SCOPED_TRACE(span);
        const float top = Float(widest, 0), low = Float(widest, -span), lowOdd = Float(odd, -span);
        ExpectSumOfProductsAgrees<0b0000, 0>({top, top, low, low}, {top, top, low, low});
        ExpectSumOfProductsAgrees<0b0000, 0>({top, low, low, low}, {top, top, low, lowOdd});
        ExpectSumOfProductsAgrees<0b1100, 0>({top, top, low, low}, {top, top, lowOdd, low});
        ExpectSumOfProductsAgrees<0b0110, 1>({top, low, lowOdd, low}, {top, low, low, lowOdd});
        ExpectSumOfProductsAgrees<0b0000, -1>({-top, low, -lowOdd, low}, {top, -low, low, top});
    }
}

// Zeros in the terms or in the sum, infinities, NaNs and subnormals: the
// written order's own results, signs of zero and NaN payloads included.
TEST(SumOfProducts, SpecialTermsTakeTheWrittenOrder) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const struct Row {
        const char* name;
        float a[4], b[4];
    } rows[] = {
        {"zero sum of equal products", {0.5f, 0.5f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.25f, 0.25f}},
        {"negative zero products", {-0.0f, 0.0f, -0.0f, 0.0f}, {1.0f, -1.0f, 0.0f, 0.0f}},
        {"a zero term", {0.0f, 0.75f, 0.5f, 0.25f}, {0.3f, 0.75f, 0.5f, 0.25f}},
        {"infinity minus infinity", {inf, 1.0f, inf, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"a NaN", {0.5f, -nan, 0.5f, 0.5f}, {0.5f, 1.0f, 0.5f, 0.5f}},
        {"a subnormal", {tiny, 0.5f, 0.5f, 0.5f}, {tiny, 0.5f, 0.5f, 0.5f}},
        {"a subnormal times a large float", {tiny, 0x1p-14f, 0x1p-14f, 0x1.8p-14f}, {0x1p100f, 0x1p-13f, 0x1p-13f, 0x1p-13f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectSumOfProductsAgrees<0b1100, 0>(row.a, row.b);
        ExpectSumOfProductsAgrees<0b0110, 1>(row.a, row.b);
    }
}

TEST(SumOfProducts, RandomQuaternionsAgreeWithTheWrittenOrder) {
    std::mt19937_64 random(20);
    std::uniform_real_distribution<float> component(-1.0f, 1.0f);
    std::uniform_int_distribution<int> scale(-30, 0);
    for (int i = 0; i < 200000; ++i) {
        float q[4];
        for (float& c : q) c = std::ldexp(component(random), scale(random) / 3);
        ExpectSumOfProductsAgrees<0b1100, 0>(q, q);
        ExpectSumOfProductsAgrees<0b0110, 1>({q[0], q[1], q[2], q[3]}, {q[3], q[2], q[1], q[0]});
        if (HasFailure()) return;
    }
}

void ExpectSumOfFloatsAgrees(const float (&a)[4]) {
    const TExtendedBits shortcut = soft::SumOfFloats<0b0110>(a).Bits();
    EXPECT_EQ(shortcut, (written::SumOfFloats<TSoftExtended, 0b0110>(a).Bits()));
#if defined(__x86_64__)
    EXPECT_EQ(shortcut, Bits(written::SumOfFloats<long double, 0b0110>(a)));
#endif
}

// The radicand M11 - M22 - M33 + 1: exact while every float lies within 37
// binades of the others, rounded by the written order beyond.
TEST(SumOfFloats, SameBitsOnBothSidesOfTheSpanLimit) {
    for (int span = 30; span <= 45; ++span) {
        SCOPED_TRACE(span);
        const float low = Float(0xffffff, -span), lowOdd = Float(0x800001, -span);
        ExpectSumOfFloatsAgrees({low, -lowOdd, low, 1.0f});
        ExpectSumOfFloatsAgrees({-Float(0xffffff, 0), lowOdd, -low, 1.0f});
        ExpectSumOfFloatsAgrees({1.0f, 1.0f, -low, 1.0f});  // a zero radicand: +0
        ExpectSumOfFloatsAgrees({0.0f, -0.0f, lowOdd, 1.0f});
    }
}

// root * sign * 0.5: a sign change and one binade down, except where the
// product would not be that.
TEST(SignedHalf, SameBitsAsTheWrittenProduct) {
    const struct Row {
        const char* name;
        TExtendedBits root;
        float sign;
    } rows[] = {
        {"normal, +1", {0xb504f333f9de6484, 0x3ffe}, 1.0f},
        {"normal, -1", {0xb504f333f9de6484, 0x3ffe}, -1.0f},
        {"binade 2, -1", {0xffffffffffffffff, 0x0002}, -1.0f},
        {"smallest normal binade: a denormal half", {0xc000000000000001, 0x0001}, -1.0f},
        {"+0 times -1", {0, 0x0000}, -1.0f},
        {"positive NaN times -1 keeps its sign", {0xc000000000000000, 0x7fff}, -1.0f},
        {"infinity", {0x8000000000000000, 0x7fff}, -1.0f},
        {"a sign factor of 2", {0xb504f333f9de6484, 0x3ffe}, 2.0f},
        {"a sign factor of -0", {0xb504f333f9de6484, 0x3ffe}, -0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TSoftExtended root = TSoftExtended::FromBits(row.root);
        const TExtendedBits shortcut = soft::SignedHalf(root, row.sign).Bits();
        EXPECT_EQ(shortcut, written::SignedHalf(root, row.sign).Bits());
#if defined(__x86_64__)
        long double unit;
        test::SetBits(unit, row.root);
        EXPECT_EQ(shortcut, Bits(written::SignedHalf(unit, row.sign)));
#endif
    }
}

// a - b >= 0 as a float comparison, unordered where a - b is a NaN.
TEST(SignOfDifference, FloatComparisonWithTheDifferencesNaNs) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min(), big = std::numeric_limits<float>::max();
    const struct Row {
        float a, b;
        TDifferenceSign sign;
    } rows[] = {
        {1.0f, 1.0f, TDifferenceSign::NotNegative},     {-0.0f, 0.0f, TDifferenceSign::NotNegative},
        {0.0f, -0.0f, TDifferenceSign::NotNegative},    {tiny, 0.0f, TDifferenceSign::NotNegative},
        {0.0f, tiny, TDifferenceSign::Negative},        {-big, big, TDifferenceSign::Negative},
        {inf, -inf, TDifferenceSign::NotNegative},      {-inf, inf, TDifferenceSign::Negative},
        {inf, inf, TDifferenceSign::Unordered},         {-inf, -inf, TDifferenceSign::Unordered},
        {inf, big, TDifferenceSign::NotNegative},       {nan, 1.0f, TDifferenceSign::Unordered},
        {1.0f, -nan, TDifferenceSign::Unordered},       {0.70710677f, 0.70710683f, TDifferenceSign::Negative},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << " - " << row.b);
        EXPECT_EQ(soft::SignOfDifference(row.a, row.b), row.sign);
        EXPECT_EQ(written::SignOfDifference<TSoftExtended>(row.a, row.b), row.sign);
#if defined(__x86_64__)
        EXPECT_EQ(written::SignOfDifference<long double>(row.a, row.b), row.sign);
#endif
    }
}

// The quotient and remainder from double estimates against u128 division, at
// the ends of its range and at random.
TEST(DivideWide, FromPiecesAsU128DivisionGivesThem) {
    const std::uint64_t top = ~std::uint64_t{0}, half = std::uint64_t{1} << 63;
    const struct Row {
        u128 n;
        std::uint64_t d;
    } rows[] = {
        {0, half},
        {1, top},
        {(u128{half} << 64) - 1, half},                 // the largest quotient of the smallest divisor
        {(u128{top} << 64) - 1, top},                   // the largest dividend
        {u128{top - 1} * top, top},                     // an exact quotient
        {u128{top - 1} * top - 1, top},                 // one below it
        {u128{1} << 127, half + 1},                     // the arctangent's reciprocal
        {(u128{half} << 64) | 12345, half | 0x5555555555555555},
    };
    for (const Row& row : rows) {
        std::uint64_t remainder = 0;
        EXPECT_EQ(halves::DivideWide(row.n, row.d, remainder), static_cast<std::uint64_t>(row.n / row.d));
        EXPECT_EQ(remainder, static_cast<std::uint64_t>(row.n % row.d));
    }
    std::mt19937_64 random(63);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t d = random() | half;
        const u128 n = u128{random() % d} << 64 | random();
        std::uint64_t remainder = 0;
        const std::uint64_t q = halves::DivideWide(n, d, remainder);
        ASSERT_EQ(q, static_cast<std::uint64_t>(n / d)) << i;
        ASSERT_EQ(remainder, static_cast<std::uint64_t>(n % d)) << i;
        ASSERT_EQ(halves::MulWide(q, d), u128{q} * d) << i;
    }
}

}  // namespace
}  // namespace rotavix::internal
