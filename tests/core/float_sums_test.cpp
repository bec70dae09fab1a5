// The software backend's shortcuts (extended/soft_float_sums.h,
// extended/soft_rotation_matrix.h) against the written order they stand for,
// evaluated term by term in TSoftExtended and, where the unit exists, in long
// double: the same bits on both sides of each shortcut's condition. And the 128/64-bit division from 64-bit pieces
// (extended/wide_halves.h, WebAssembly's) against u128 arithmetic.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "extended/soft_float_sums.h"
#include "extended/soft_rotation_matrix.h"
#include "extended/soft_trig.h"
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

// The shortcut, where it decides, against the written order in software and
// on the unit; whether it decides.
bool ExpectScaledFloatAgrees(float a, double b) {
    float shortcut = 0;
    if (!soft::ScaledFloatToFloat(a, b, shortcut)) return false;
    EXPECT_EQ(Bits(shortcut), Bits(written::ScaledFloat<TSoftExtended>(a, b).ToFloat())) << a << " x " << b;
#if defined(__x86_64__)
    EXPECT_EQ(Bits(shortcut), Bits(static_cast<float>(written::ScaledFloat<long double>(a, b)))) << a << " x " << b;
#endif
    return true;
}

// Degrees to radians: the products whose 64-bit rounding lands on a float
// midpoint (within half a 64-bit unit below it, on it, above it), where
// rounding once would differ, at random, and at the ends of the normal float
// range, past which the written order decides.
TEST(ScaledFloat, TwoRoundingsOnTheExactProduct) {
    const double degToRad = 0.017453292;
    // p = ma mb for ma = 2^23 + 1 (a = 1 + 2^-23) lies in [2^75, 2^76): a
    // midpoint M of the floats there is (2 F + 1) 2^51; mb near M / ma puts p
    // within 2^11, half a 64-bit unit, of it.
    const std::uint64_t ma = (1u << 23) + 1;
    int found[3] = {0, 0, 0};  // below, on, above M
    for (u128 f = u128{1} << 23; f < (u128{1} << 24) && found[0] + found[1] + found[2] < 30; ++f) {
        const u128 midpoint = (2 * f + 1) << 51;
        const auto below = static_cast<std::uint64_t>(midpoint / ma);
        for (const std::uint64_t mb : {below, below + 1}) {
            if (mb < (std::uint64_t{1} << 52) || mb >= (std::uint64_t{1} << 53)) continue;
            const u128 p = u128{mb} * ma;
            const u128 off = p > midpoint ? p - midpoint : midpoint - p;
            if (off >= (u128{1} << 11)) continue;
            const int side = p < midpoint ? 0 : p == midpoint ? 1 : 2;
            if (found[side] >= 10) continue;
            ++found[side];
            const double b = std::ldexp(static_cast<double>(mb), -52 - 6);
            EXPECT_TRUE(ExpectScaledFloatAgrees(1.0f + 0x1p-23f, b));
            EXPECT_TRUE(ExpectScaledFloatAgrees(-1.0f - 0x1p-23f, b));
        }
    }
    EXPECT_EQ(found[0], 10);
    EXPECT_EQ(found[2], 10);
    std::mt19937_64 random(17);
    std::uniform_real_distribution<float> degrees(-360.0f, 360.0f);
    for (int i = 0; i < 200000; ++i) {
        ExpectScaledFloatAgrees(degrees(random), degToRad);
        ExpectScaledFloatAgrees(std::bit_cast<float>(static_cast<std::uint32_t>(random())), degToRad);
        if (HasFailure()) return;
    }
    // DegA x DegToRad reaches the smallest normal float 2^-126 from DegA =
    // 2^-126 / DegToRad on: the shortcut decides from there, not below.
    const float lowest = std::nextafter(static_cast<float>(0x1p-126 / degToRad), 1.0f);
    EXPECT_TRUE(ExpectScaledFloatAgrees(lowest, degToRad));
    EXPECT_FALSE(ExpectScaledFloatAgrees(std::nextafter(lowest, 0.0f) * 0.5f, degToRad));
    EXPECT_FALSE(ExpectScaledFloatAgrees(0x1p-130f, degToRad));  // a subnormal angle
    EXPECT_FALSE(ExpectScaledFloatAgrees(0.0f, degToRad));
    EXPECT_FALSE(ExpectScaledFloatAgrees(std::numeric_limits<float>::infinity(), degToRad));
    EXPECT_TRUE(ExpectScaledFloatAgrees(std::numeric_limits<float>::max(), degToRad));
    EXPECT_FALSE(ExpectScaledFloatAgrees(std::numeric_limits<float>::max(), 2.0));  // overflows
}

// The matrix floats of the written order in software, from these sines and
// cosines; and on the unit.
void WrittenMatrix(TSoftExtended sa, TSoftExtended ca, TSoftExtended sb, TSoftExtended cb, TSoftExtended sc,
                   TSoftExtended cc, float (&m)[9]) {
    written::RotationMatrix(sa, ca, sb, cb, sc, cc, [&](int i, TSoftExtended entry) { m[i] = entry.ToFloat(); });
#if defined(__x86_64__)
    long double x[6];
    const TSoftExtended inputs[6] = {sa, ca, sb, cb, sc, cc};
    for (int i = 0; i < 6; ++i) test::SetBits(x[i], inputs[i].Bits());
    written::RotationMatrix(x[0], x[1], x[2], x[3], x[4], x[5], [&](int i, long double entry) {
        EXPECT_EQ(Bits(static_cast<float>(entry)), Bits(m[i])) << "unit, entry " << i;
    });
#endif
}

// An entry whose extended value lies j units of 2^-64 from a float midpoint
// (M11 = 1 * ca exactly): the shortcut leaves it open within its bound (16
// units of 2^-61, j within 8 x 16) and gives the written order's float beyond.
// Next to a binade's lowest float (0.5 + j 2^-64, 0.5 - j 2^-65) no midpoint
// is that near, and it decides.
TEST(RotationMatrix, DecidesOnlyOutsideItsBound) {
    const TSoftExtended one = 1.0, half = 0.5, sine = TSoftExtended::FromBits({0xd413cccfe7799211, 0x3ffe});
    const std::uint64_t midpoint = 0xc000008000000000;  // 0.75 + 2^-25, a float midpoint, exponent 0x3ffe
    const std::uint64_t lowest = 0x8000000000000000;    // 0.5 (0x3ffe), and 0.5 - j 2^-65 (0x3ffd)
    for (int j = -200; j <= 200; ++j) {
        SCOPED_TRACE(j);
        const auto step = static_cast<std::uint64_t>(static_cast<std::int64_t>(j));
        const TSoftExtended cas[] = {TSoftExtended::FromBits({midpoint + step, 0x3ffe}),
                                     j >= 0 ? TSoftExtended::FromBits({lowest + step, 0x3ffe})
                                            : TSoftExtended::FromBits({step, 0x3ffd})};  // 2^64 - |j|
        for (int k = 0; k < 2; ++k) {
            const TSoftExtended ca = cas[k];
            float shortcut[9], written[9];
            const bool decided = soft::RotationMatrixFloats(sine, ca, half, one, sine, half, shortcut);
            WrittenMatrix(sine, ca, half, one, sine, half, written);
            // M11 = floor(j / 8) units of 2^-61 from the midpoint: open within 16
            EXPECT_EQ(decided, k == 1 || j >= 136 || j <= -129);
            if (decided) {
                for (int i = 0; i < 9; ++i) EXPECT_EQ(Bits(shortcut[i]), Bits(written[i])) << "entry " << i;
            }
        }
    }
    // NaNs, values beyond 1 and zeros: open, or the written order's floats.
    const TSoftExtended nan = TSoftExtended::FromBits({0xc000000000000000, 0x7fff});
    float m[9];
    EXPECT_FALSE(soft::RotationMatrixFloats(nan, one, half, one, sine, half, m));
    EXPECT_FALSE(soft::RotationMatrixFloats(sine, TSoftExtended{1.0000001}, half, one, sine, half, m));
    EXPECT_FALSE(soft::RotationMatrixFloats(TSoftExtended{0.0}, one, half, one, TSoftExtended{-0.0}, one, m));
}

// Random angles, the degrees of the converter's lines among them: the floats
// from the fixed point sines and cosines, or from the rounded ones, are the
// written order's wherever they decide, which is nearly everywhere.
TEST(RotationMatrix, RandomAnglesAgreeWithTheWrittenOrder) {
    std::mt19937_64 random(9);
    std::uniform_real_distribution<float> degrees(-180.0f, 180.0f);
    std::uniform_int_distribution<int> scale(-12, 30);
    int fromAngles = 0, fromExtended = 0;
    constexpr int Count = 100000;
    for (int i = 0; i < Count; ++i) {
        float angles[3];
        for (float& a : angles) a = i % 2 ? std::ldexp(degrees(random), scale(random)) : degrees(random) * 0.017453292f;
        TExtendedBits bits[6];
        for (int k = 0; k < 3; ++k) SoftSinCos(angles[k], bits[2 * k], bits[2 * k + 1]);
        TSoftExtended x[6];
        for (int k = 0; k < 6; ++k) x[k] = TSoftExtended::FromBits(bits[k]);
        float written[9], shortcut[9];
        WrittenMatrix(x[0], x[1], x[2], x[3], x[4], x[5], written);
        if (soft::RotationMatrixOfAngles(angles[0], angles[1], angles[2], shortcut)) {
            ++fromAngles;
            for (int k = 0; k < 9; ++k) ASSERT_EQ(Bits(shortcut[k]), Bits(written[k])) << i << ", entry " << k;
        }
        if (soft::RotationMatrixFloats(x[0], x[1], x[2], x[3], x[4], x[5], shortcut)) {
            ++fromExtended;
            for (int k = 0; k < 9; ++k) ASSERT_EQ(Bits(shortcut[k]), Bits(written[k])) << i << ", entry " << k;
        }
    }
    // |r| below 2^-7 in one of three angles leaves about 2% to the rounded values.
    EXPECT_GT(fromAngles, Count * 94 / 100);
    EXPECT_GT(fromExtended, Count * 99 / 100);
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
