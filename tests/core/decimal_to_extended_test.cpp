// The integer decimal reader and the narrowing to double: tables of the hard
// places (they hold on every CPU), and on x86-64 with glibc a randomized
// comparison with strtold_l and with the x87 unit's own narrowing.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fieldtext/decimal_to_extended.h"

#if defined(__x86_64__) && defined(__GLIBC__)
#define ROTAVIX_TEST_AGAINST_X87 1
#include <cfenv>
#include <cstring>
#include <locale.h>
#include <stdlib.h>
#endif

namespace rotavix::internal {
namespace {

constexpr std::int64_t MaxInt64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinInt64 = std::numeric_limits<std::int64_t>::min();

// "ssss:hhhhhhhhhhhhhhhh" (sign and biased exponent, significand) or "overflow".
std::string Print(const std::optional<TExtendedBits>& bits) {
    if (!bits) return "overflow";
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", bits->SignExponent,
                  static_cast<unsigned long long>(bits->Significand));
    return text;
}

struct TDecimalRow {
    const char* significand;
    std::int64_t exponent;
    const char* expected;
};

TEST(DecimalToExtended, Literals) {
    const TDecimalRow rows[] = {
        {"1",                        0,        "3fff:8000000000000000"},
        {"0.1",                      0,        "3ffb:cccccccccccccccd"},
        {"000000000.000000000",      MaxInt64, "0000:0000000000000000"},
        {"0001.5000",                0,        "3fff:c000000000000000"},
        {".00015",                   4,        "3fff:c000000000000000"},
        // 2^64 + 1 and 2^64 + 3: ties between neighbours 2 apart, to the even one.
        {"18446744073709551617",     0,        "403f:8000000000000000"},
        {"18446744073709551619",     0,        "403f:8000000000000002"},
        {"1844674407370955161.7",    1,        "403f:8000000000000000"},
        // The 40th significant digit and later decide, past the first 38.
        {"18446744073709551617.0000000000000000000000000000000000000000000001", 0, "403f:8000000000000001"},
        {"18446744073709551616.9999999999999999999999999999999999999999999999", 0, "403f:8000000000000000"},
        // The largest extended, the smallest normal, the denormals.
        {"1.18973149535723176502",   4932,     "7ffe:ffffffffffffffff"},
        {"3.36210314311209350626",   -4932,    "0001:8000000000000000"},
        {"3.3621031431120935059",    -4932,    "0000:7fffffffffffffff"},
        {"4",                        -4951,    "0000:0000000000000001"},
        {"1.83",                     -4951,    "0000:0000000000000001"},
        {"1.82",                     -4951,    "0000:0000000000000000"},
        {"9",                        -4952,    "0000:0000000000000000"},
        {"1000",                     MinInt64, "0000:0000000000000000"},
        {"0.1",                      MinInt64, "0000:0000000000000000"},
        {"0.01",                     MinInt64, "0000:0000000000000000"},  // the point's place plus the exponent
        // Beyond the largest extended.
        {"2",                        4932,     "overflow"},
        {"1.19",                     4932,     "overflow"},
        {"1",                        4933,     "overflow"},
        {"0.001",                    MaxInt64, "overflow"},
        {"10",                       MaxInt64, "overflow"},  // would pass the int64 range
    };
    for (const TDecimalRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.significand << " e" << row.exponent);
        EXPECT_EQ(Print(DecimalToExtended(row.significand, row.exponent)), row.expected);
    }
}

struct TSmallRow {
    std::uint64_t mantissa;
    int power;
    const char* expected;
};

// The short path's hard places: ties of the exact product, quotients within a
// few units of 2^-128 of a halfway point (the exact comparison decides), the
// ends of its range.
TEST(SmallDecimalToExtended, HardPlaces) {
    const TSmallRow rows[] = {
        {15,                  -1,  "3fff:c000000000000000"},
        {1,                   -1,  "3ffb:cccccccccccccccd"},
        {3689348814741910325, 1,   "4040:8000000000000004"},  // 2^65 + 18: a tie, down to even
        {3689348814741910327, 1,   "4040:800000000000000a"},  // 2^65 + 38: a tie, up to even
        {9999999999999999999u, 0,  "403e:8ac7230489e7ffff"},
        {9999999999999999999u, 27, "4097:e0352f62a19e306d"},
        {1,                   27,  "4058:cecb8f27f4200f3a"},
        {12,                  -1,  "3fff:999999999999999a"},  // just above halfway
        {13,                  -1,  "3fff:a666666666666666"},  // just below
        {72,                  -2,  "3ffe:b851eb851eb851ec"},
        {53,                  -2,  "3ffe:87ae147ae147ae14"},
        {3314235222,          -13, "3ff3:adc2e98304de6022"},
        {2789280403,          -13, "3ff3:923d167cfb219fde"},
        {8930413224313367611, -27, "3fe4:996c5f6ad58524a6"},
        {6710664283229058382, -27, "3fe3:e693a0952a7adb5a"},
        {1,                   -27, "3fa5:9e74d1b791e07e48"},
    };
    for (const TSmallRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.mantissa << "e" << row.power);
        EXPECT_EQ(Print(SmallDecimalToExtended(row.mantissa, row.power)), row.expected);
        EXPECT_EQ(Print(DecimalToExtended(std::to_string(row.mantissa), row.power)), row.expected);
    }
}

TEST(SmallDecimalToExtended, MatchesTheGeneralReader) {
    std::mt19937_64 random(77);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t mantissa = (random() >> (random() % 64)) % 10000000000000000000u;  // up to 19 digits
        if (mantissa == 0) continue;
        const int power = static_cast<int>(random() % 55) - 27;
        SCOPED_TRACE(testing::Message() << mantissa << "e" << power);
        ASSERT_EQ(Print(SmallDecimalToExtended(mantissa, power)), Print(DecimalToExtended(std::to_string(mantissa), power)));
    }
}

struct TSmallDoubleRow {
    std::uint64_t mantissa;
    int power;
    double expected;  // rounded to extended, then to double; compared by bits
};

// The fused short path at the places where the second rounding sees the
// first: extended values that lie on a double midpoint, reached by rounding
// up onto it, by rounding down onto it, or exactly (their double is the even
// neighbour, which rounding the decimal once to double would miss), and the
// quotients whose extended rounding the exact comparison decides.
TEST(SmallDecimalToDouble, BothRoundingsAtDoubleMidpoints) {
    const TSmallDoubleRow rows[] = {
        {1,                   -1,  0x1.999999999999ap-4},
        {15,                  -1,  0x1.8p+0},
        // Exact integers on a midpoint: ties to even, down and up.
        {9007199254740993,    0,   0x1p+53},
        {9007199254740995,    0,   0x1.0000000000002p+53},
        // Below a midpoint by less than half an extended unit: up onto it,
        // then to the even neighbour above (once to double: ...b5, ...51).
        {291,                 -13, 0x1.ffeebfc8b81b6p-36},
        {5862657,             -11, 0x1.ebcb99b4b0152p-15},
        {83,                  25,  0x1.5747ab143e354p+89},
        {864334477499277,     12,  0x1.657af8f4db486p+89},
        // Above a midpoint: down onto it, then to the even neighbour below.
        {251609481,           -24, 0x1.221602e0a6db4p-52},
        {4987627,             -22, 0x1.1f84620f202a2p-51},
        {283489298014992964,  5,   0x1.80331babd95cap+74},
        {74786091851325,      26,  0x1.5fa47bcb93ea8p+132},
        // Within three units of 2^-128 of an extended halfway point.
        {12,                  -1,  0x1.3333333333333p+0},
        {13,                  -1,  0x1.4cccccccccccdp+0},
        {3314235222,          -13, 0x1.5b85d30609bccp-12},
        {2789280403,          -13, 0x1.247a2cf9f6434p-12},
        {8930413224313367611, -27, 0x1.32d8bed5ab0a5p-27},
        {6710664283229058382, -27, 0x1.cd27412a54f5bp-28},
        // The ends of the range.
        {9999999999999999999u, 0,  0x1.158e460913dp+63},
        {9999999999999999999u, 27, 0x1.c06a5ec5433c6p+152},
        {1,                   27,  0x1.9d971e4fe8402p+89},
        {1,                   -27, 0x1.3ce9a36f23c1p-90},
    };
    for (const TSmallDoubleRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.mantissa << "e" << row.power);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(SmallDecimalToDouble(row.mantissa, row.power, false)),
                  std::bit_cast<std::uint64_t>(row.expected));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(SmallDecimalToDouble(row.mantissa, row.power, true)),
                  std::bit_cast<std::uint64_t>(-row.expected));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(NarrowToDouble(SmallDecimalToExtended(row.mantissa, row.power))),
                  std::bit_cast<std::uint64_t>(row.expected));
    }
}

// The exact decimal of odd * 2^power, as digits and the power of ten of the
// last digit, computed in base 10^9 from the binary side.
struct TDecimalText {
    std::string Digits;
    std::int64_t Exponent = 0;
};

TDecimalText ExactDecimal(std::uint64_t keep, int power) {  // odd = 2 keep + 1
    std::vector<std::uint32_t> limbs;  // base 10^9, least significant first
    auto multiplyAdd = [&](std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t *limb = limbs.data(), *end = limb + limbs.size(); limb != end; ++limb) {
            carry += static_cast<std::uint64_t>(*limb) * factor;
            *limb = static_cast<std::uint32_t>(carry % 1000000000);
            carry /= 1000000000;
        }
        for (; carry != 0; carry /= 1000000000) limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000));
    };
    for (char c : std::to_string(keep)) multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    multiplyAdd(2, 1);
    // 2^-k = 5^k / 10^k
    const std::uint32_t factor = power >= 0 ? 2 : 5, batch = power >= 0 ? 1u << 29 : 1220703125;  // 5^13
    const int perBatch = power >= 0 ? 29 : 13;
    int left = power >= 0 ? power : -power;
    for (; left >= perBatch; left -= perBatch) multiplyAdd(batch, 0);
    for (; left > 0; --left) multiplyAdd(factor, 0);

    TDecimalText text{std::to_string(limbs.back()), power >= 0 ? 0 : power};
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        char group[16];
        std::snprintf(group, sizeof group, "%09u", static_cast<unsigned>(limbs[i]));
        text.Digits += group;
    }
    return text;
}

enum class ENear { Exact, Above, Below };

// The halfway point itself, or just above it (zeros, then a 1), or just below
// it (one less in the last digit, then nines), distance digits further on.
TDecimalText NearHalfway(std::uint64_t keep, int lowestBitExponent, ENear near, std::size_t distance) {
    TDecimalText text = ExactDecimal(keep, lowestBitExponent - 1);
    if (near == ENear::Above) {
        text.Digits.append(distance, '0').push_back('1');
    } else if (near == ENear::Below) {
        std::size_t i = text.Digits.size() - 1;
        for (; text.Digits[i] == '0'; --i) text.Digits[i] = '9';
        --text.Digits[i];
        text.Digits.append(distance, '9');
    }
    if (near != ENear::Exact) text.Exponent -= static_cast<std::int64_t>(distance) + (near == ENear::Above);
    return text;
}

struct THalfwayRow {
    const char* what;
    std::uint64_t keep;     // the lower neighbour's significand
    int lowestBitExponent;  // the weight of its last bit
    ENear near;
    std::size_t distance;
    const char* expected;
};

constexpr std::size_t Far = 1 << 24;  // a field can be 16 MiB long
constexpr std::size_t MiB = 1 << 20;

TEST(DecimalToExtended, NearHalfwayPoints) {
    const THalfwayRow rows[] = {
        {"1 + 2^-64, a tie: even",         0x8000000000000000, -63,    ENear::Exact, 0,     "3fff:8000000000000000"},
        {"one far digit above it",         0x8000000000000000, -63,    ENear::Above, MiB,   "3fff:8000000000000001"},
        {"just below it",                  0x8000000000000000, -63,    ENear::Below, MiB,   "3fff:8000000000000000"},
        {"odd lower neighbour: up",        0x8000000000000001, -63,    ENear::Exact, 0,     "3fff:8000000000000002"},
        {"just below: down",               0x8000000000000001, -63,    ENear::Below, 30,    "3fff:8000000000000001"},
        {"carry into the next binade",     0xffffffffffffffff, -63,    ENear::Exact, 0,     "4000:8000000000000000"},
        {"just below the carry",           0xffffffffffffffff, -63,    ENear::Below, 1000,  "3fff:ffffffffffffffff"},
        {"above 2^64: an integer tie",     0x8000000000000002, 1000,   ENear::Exact, 0,     "4426:8000000000000002"},
        {"the overflow bound itself",      0xffffffffffffffff, 16320,  ENear::Exact, 0,     "overflow"},
        {"just below the overflow bound",  0xffffffffffffffff, 16320,  ENear::Below, 5000,  "7ffe:ffffffffffffffff"},
        {"2^-16446: a tie with zero",      0,                  -16445, ENear::Exact, 0,     "0000:0000000000000000"},
        {"past 12,500 digits, above it",   0,                  -16445, ENear::Above, 2000,  "0000:0000000000000001"},
        {"far above it",                   0,                  -16445, ENear::Above, Far,   "0000:0000000000000001"},
        {"denormal tie: even",             1,                  -16445, ENear::Exact, 0,     "0000:0000000000000002"},
        {"denormal tie: even, down",       2,                  -16445, ENear::Exact, 0,     "0000:0000000000000002"},
        {"denormal, just above",           2,                  -16445, ENear::Above, 40,    "0000:0000000000000003"},
        {"denormal to normal",             0x7fffffffffffffff, -16445, ENear::Exact, 0,     "0001:8000000000000000"},
        {"just below the smallest normal", 0x7fffffffffffffff, -16445, ENear::Below, 100,   "0000:7fffffffffffffff"},
        {"the longest halfway point",      0xfffffffffffffffe, -16445, ENear::Exact, 0,     "0001:fffffffffffffffe"},
        {"its last digit, then far: up",   0xfffffffffffffffe, -16445, ENear::Above, 1000,  "0001:ffffffffffffffff"},
        {"odd neighbour, just below",      0xffffffffffffffff, -16445, ENear::Below, 3000,  "0001:ffffffffffffffff"},
    };
    for (const THalfwayRow& row : rows) {
        SCOPED_TRACE(row.what);
        const TDecimalText text = NearHalfway(row.keep, row.lowestBitExponent, row.near, row.distance);
        EXPECT_EQ(Print(DecimalToExtended(text.Digits, text.Exponent)), row.expected);
        // The same digits with a point inside and leading zeros read alike.
        const std::string pointed = "000." + text.Digits;
        const std::int64_t shifted = text.Exponent + static_cast<std::int64_t>(text.Digits.size());
        EXPECT_EQ(Print(DecimalToExtended(pointed, shifted)), row.expected);
    }
}

struct THalfwayDoubleRow {
    const char* what;
    std::uint64_t keep;     // the lower extended neighbour's significand
    int lowestBitExponent;  // the weight of its last bit
    ENear near;
    std::size_t distance;
    double expected;  // compared by bits
};

// The general reader's two roundings where the second works on the first's
// bits (its top bit weighs 2^-1022 to 2^1022) and just outside, where they go
// through the encoding: the extended halfway points there, and beside them.
TEST(DecimalToExtendedToDouble, EdgesOfTheFusedRange) {
    const THalfwayDoubleRow rows[] = {
        // On a double midpoint after the first rounding: ties to even.
        {"a tie onto a midpoint: even, down",  0x8000000000000400, -63,   ENear::Exact, 0,    0x1p0},
        {"above it: up",                       0x8000000000000400, -63,   ENear::Above, 1000, 0x1.0000000000001p0},
        {"up onto a midpoint, then even: up",  0x8000000000000bff, -63,   ENear::Above, 1000, 0x1.0000000000002p0},
        {"down onto a midpoint, then even",    0x8000000000000400, -63,   ENear::Below, 1000, 0x1p0},
        // Below 2^1023: rounding to nearest, up to 2^1023 itself.
        {"carry into 2^1023",                  0xffffffffffffffff, 959,   ENear::Exact, 0,    0x1p1023},
        {"just below the carry: nearest up",   0xffffffffffffffff, 959,   ENear::Below, 500,  0x1p1023},
        {"the double below 2^1023",            0xfffffffffffff3ff, 959,   ENear::Below, 500,  0x1.ffffffffffffep1022},
        // From 2^1023: truncated (nearest would give ...01p1023 and 0x1p1024).
        {"2^1023 binade: truncated",           0x8000000000000600, 960,   ENear::Exact, 0,    0x1p1023},
        {"its top: truncated",                 0xfffffffffffffffe, 960,   ENear::Above, 500,  0x1.fffffffffffffp1023},
        // At 2^-1022: normal above, denormal below (52 bits, then fewer).
        {"the smallest normal binade",         0x8000000000000600, -1085, ENear::Exact, 0,    0x1.0000000000001p-1022},
        {"the binade below: a denormal",       0x8000000000000600, -1086, ENear::Exact, 0,    0x1p-1023},
        {"a carry into 2^-1022",               0xffffffffffffffff, -1086, ENear::Exact, 0,    0x1p-1022},
        {"just below that carry",              0xffffffffffffffff, -1086, ENear::Below, 500,  0x1p-1022},
    };
    for (const THalfwayDoubleRow& row : rows) {
        SCOPED_TRACE(row.what);
        const TDecimalText text = NearHalfway(row.keep, row.lowestBitExponent, row.near, row.distance);
        const std::optional<double> value = DecimalToExtendedToDouble(text.Digits, text.Exponent);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(row.expected)) << std::hexfloat << *value;
    }
}

TEST(DecimalToExtendedToDouble, OutsideTheFusedRange) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* significand;
        std::int64_t exponent;
        std::optional<double> expected;
    } rows[] = {
        {"0",                          0,     0.0},
        {"1.18973149535723176502",     4932,  Inf},           // the largest extended
        {"2",                          4932,  std::nullopt},  // beyond it: the overflow fault
        {"1.797693134862315807937",    308,   0x1.fffffffffffffp1023},  // past the largest double: truncated
        {"4.9406564584124655",         -324,  0x1p-1074},     // just above 2^-1074
        {"4.9406564584124654",         -324,  0.0},           // just below it: zero
        {"4",                          -4951, 0.0},           // an extended denormal
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.significand << " e" << row.exponent);
        const std::optional<double> value = DecimalToExtendedToDouble(row.significand, row.exponent);
        ASSERT_EQ(value.has_value(), row.expected.has_value());
        if (value) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(*row.expected));
        }
    }
}

struct TNarrowRow {
    std::uint16_t signExponent;
    std::uint64_t significand;
    double expected;  // compared by bits
};

TEST(NarrowToDouble, RoundingBandsAndSpecials) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    const TNarrowRow rows[] = {
        // Nearest, ties to even, in the normal range (bit 11 is a double's last).
        {0x3fff, 0x8000000000000400, 0x1p0},
        {0x3fff, 0x8000000000000401, 0x1.0000000000001p0},
        {0x3fff, 0x8000000000000c00, 0x1.0000000000002p0},
        {0x3fff, 0xfffffffffffffc00, 0x1p1},
        {0xbfff, 0x8000000000000c00, -0x1.0000000000002p0},
        // [2^1023, 2^1024): truncated; below it rounding reaches 2^1023.
        {0x43fd, 0xfffffffffffffc00, 0x1p1023},
        {0x43fe, 0x80000000000007ff, 0x1p1023},
        {0x43fe, 0xffffffffffffffff, 0x1.fffffffffffffp1023},
        {0xc3fe, 0xffffffffffffffff, -0x1.fffffffffffffp1023},
        {0x43ff, 0x8000000000000000, Inf},
        {0x7ffe, 0xffffffffffffffff, Inf},
        // Double denormals round to nearest; below 2^-1074 is zero.
        {0x3c00, 0x8000000000000000, 0x1p-1023},
        {0x3bcd, 0x8000000000000000, 0x1p-1074},
        {0x3bcd, 0xc000000000000000, 0x1p-1073},   // 1.5 units: even
        {0x3bce, 0xa000000000000000, 0x1p-1073},   // 2.5 units: even
        {0x3bce, 0xe000000000000000, 0x1p-1072},   // 3.5 units: even
        {0x3c00, 0xffffffffffffffff, 0x1p-1022},   // rounds up into the normals
        {0x3bcc, 0xffffffffffffffff, 0.0},         // nearest would give 2^-1074
        {0xbbcc, 0xffffffffffffffff, -0.0},
        {0x0000, 0x0000000000000001, 0.0},         // an extended denormal
        {0x0001, 0x8000000000000000, 0.0},
        {0x8000, 0x0000000000000000, -0.0},
        {0x7fff, 0x8000000000000000, Inf},
        {0xffff, 0x8000000000000000, -Inf},
    };
    for (const TNarrowRow& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.signExponent << ':' << row.significand);
        const double value = NarrowToDouble({row.significand, row.signExponent});
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(row.expected))
            << std::hexfloat << value;
    }
}

TEST(NarrowToDouble, NaNKeepsItsSignAndIsQuiet) {
    const struct {
        TExtendedBits nan;
        std::uint64_t expected;
    } rows[] = {
        {{0xc000000000000000, 0x7fff}, 0x7ff8000000000000},
        {{0xc000000000000000, 0xffff}, 0xfff8000000000000},
        {{0x8000000000000001, 0x7fff}, 0x7ff8000000000000},  // signalling: made quiet
        {{0xa000000000000800, 0xffff}, 0xfffc000000000001},  // the payload's top bits stay
    };
    for (const auto& row : rows) EXPECT_EQ(std::bit_cast<std::uint64_t>(NarrowToDouble(row.nan)), row.expected);
}

#if ROTAVIX_TEST_AGAINST_X87

TExtendedBits BitsOf(long double value) {  // the first ten bytes on x86-64
    TExtendedBits bits;
    std::memcpy(&bits.Significand, &value, sizeof bits.Significand);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&value) + 8, sizeof bits.SignExponent);
    return bits;
}

long double FromBits(TExtendedBits bits) {
    long double value = 0;
    std::memcpy(&value, &bits.Significand, sizeof bits.Significand);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.SignExponent, sizeof bits.SignExponent);
    return value;
}

std::string Glibc(const std::string& significand, std::int64_t exponent) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text = significand + 'e' + std::to_string(exponent);
    const long double value = strtold_l(text.c_str(), nullptr, c);
    return value == std::numeric_limits<long double>::infinity() ? "overflow" : Print(BitsOf(value));
}

TEST(DecimalToExtended, MatchesGlibcOnRandomDecimals) {
    std::mt19937_64 random(1234);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int i = 0; i < 100000; ++i) {
        const int digits = pick(20) == 0 ? 1 + pick(1500) : 1 + pick(pick(2) ? 25 : 60);
        const int point = pick(digits + 1);
        std::string significand;
        for (int k = 0; k < digits; ++k) {
            if (k == point) significand += '.';
            significand += static_cast<char>('0' + pick(10));
        }
        // Mostly near the ends of the extended range, where the digits count
        // against the exponent; the rest anywhere in it.
        std::int64_t exponent;
        switch (pick(4)) {
            case 0: exponent = 4930 + pick(8) - (point > 0 ? point : 1); break;
            case 1: exponent = -4930 - pick(24) - (point > 0 ? point : 1); break;
            case 2: exponent = pick(100) - 50; break;
            default: exponent = pick(9865) - 4932; break;
        }
        SCOPED_TRACE(testing::Message() << significand.substr(0, 80) << "... e" << exponent);
        ASSERT_EQ(Print(DecimalToExtended(significand, exponent)), Glibc(significand, exponent));
    }
}

TEST(DecimalToExtended, MatchesGlibcNearRandomHalfwayPoints) {
    std::mt19937_64 random(99);
    std::uniform_int_distribution<int> binade(-16445, 16320), distance(1, 60);
    for (int i = 0; i < 400; ++i) {
        const int lowestBitExponent = i % 4 == 0 ? -16445 : binade(random);
        std::uint64_t keep = random();
        if (lowestBitExponent > -16445) keep |= std::uint64_t{1} << 63;  // normal
        const ENear near = static_cast<ENear>(i % 3);
        const TDecimalText text = NearHalfway(keep, lowestBitExponent, near, static_cast<std::size_t>(distance(random)));
        SCOPED_TRACE(testing::Message() << std::hex << keep << std::dec << " * 2^" << lowestBitExponent << " near "
                                        << static_cast<int>(near));
        ASSERT_EQ(Print(DecimalToExtended(text.Digits, text.Exponent)), Glibc(text.Digits, text.Exponent));
    }
}

// The x87 unit narrows by the same rule: nearest in the double range, the band
// [2^1023, 2^1024) toward zero, below 2^-1074 zero.
double X87Narrow(long double value) {
    const long double magnitude = value < 0 ? -value : value;
    if (magnitude >= 0x1p1023L && magnitude < 0x1p1024L) {
        // volatile on both sides: the compiler must not move the cast out of
        // the rounding mode it is meant to run in
        volatile long double in = value;
        std::fesetround(FE_TOWARDZERO);
        volatile double truncated = static_cast<double>(in);
        std::fesetround(FE_TONEAREST);
        return truncated;
    }
    if (magnitude != 0 && magnitude < 0x1p-1074L) return value < 0 ? -0.0 : 0.0;
    return static_cast<double>(value);
}

TEST(NarrowToDouble, MatchesTheX87Unit) {
    std::mt19937_64 random(5);
    const int centres[] = {0x3fff, 0x3c00 - 53, 0x3c00, 0x3bcd, 0x43fe, 0x43ff, 1, 0x7ffe};
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t bits = random();
        const int centre = centres[bits % 8];
        const int biased = std::clamp(centre + static_cast<int>(bits >> 3 & 63) - 31, 1, 0x7ffe);
        std::uint64_t significand = random() | std::uint64_t{1} << 63;
        if (bits >> 9 & 1) significand &= ~std::uint64_t{0x7ff} << (bits >> 10 & 31);  // ties and exact values
        const std::uint16_t signExponent = static_cast<std::uint16_t>(biased | (bits >> 15 & 1) << 15);
        const TExtendedBits value{significand, signExponent};
        SCOPED_TRACE(Print(value));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(NarrowToDouble(value)), std::bit_cast<std::uint64_t>(X87Narrow(FromBits(value))));
    }
}

// Long decimals at and beside the extended halfway points, on and beside the
// double midpoints, in the binades at both edges of the fused range and
// anywhere between: glibc's rounding to extended, then the x87 unit's narrowing.
TEST(DecimalToExtendedToDouble, MatchesGlibcAndTheX87Unit) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    std::mt19937_64 random(31);
    const int edges[] = {959, 960, -1085, -1086, -1087, -1137};
    for (int i = 0; i < 20000; ++i) {
        const int lowestBitExponent = i % 2 == 0 ? edges[random() % 6] + static_cast<int>(random() % 3) - 1
                                                 : static_cast<int>(random() % 2000) - 1000;
        std::uint64_t keep = random() | std::uint64_t{1} << 63;
        if (random() % 2 == 0) keep = (keep & ~std::uint64_t{0x7ff}) | (0x3fe + random() % 4);  // by a double midpoint
        if (random() % 8 == 0) keep |= 0x7ff;  // by a carry
        const TDecimalText text = NearHalfway(keep, lowestBitExponent, static_cast<ENear>(i % 3), 1 + random() % 40);
        const std::string decimal = text.Digits + 'e' + std::to_string(text.Exponent);
        SCOPED_TRACE(decimal);
        const double expected = X87Narrow(strtold_l(decimal.c_str(), nullptr, c));
        const std::optional<double> value = DecimalToExtendedToDouble(text.Digits, text.Exponent);
        ASSERT_TRUE(value.has_value());
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(expected));
    }
}

// The x87 unit's own reading of a short decimal: one multiplication or
// division by an exact power of ten, then the narrowing.
TEST(SmallDecimalToDouble, MatchesTheX87Unit) {
    std::mt19937_64 random(2027);
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t mantissa = (random() >> (random() % 64)) % 10000000000000000000u;  // up to 19 digits
        if (mantissa == 0) continue;
        const int power = static_cast<int>(random() % 55) - 27;
        const bool negative = (random() & 1) != 0;
        long double scale = 1;
        for (int k = 0; k < (power < 0 ? -power : power); ++k) scale *= 10;  // exact up to 10^27
        const auto m = static_cast<long double>(mantissa);
        const double magnitude = static_cast<double>(power < 0 ? m / scale : m * scale);
        SCOPED_TRACE(testing::Message() << mantissa << "e" << power);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(SmallDecimalToDouble(mantissa, power, negative)),
                  std::bit_cast<std::uint64_t>(negative ? -magnitude : magnitude));
    }
}

#endif

}  // namespace
}  // namespace rotavix::internal
