// Writing field texts: fixed point, correctly rounded with ties to even,
// right-aligned in eight characters and never cut, cross-checked against glibc.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cfenv>
#include <cstdio>
#include <limits>
#include <random>

#include "fieldtext/field_text.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

struct TWriteRow {
    float value;
    std::string_view quat;   // QuatFormat, "%8.5f"
    std::string_view angle;  // AngleFormat, "%8.3f"
};

void ExpectWrites(std::initializer_list<TWriteRow> rows) {
    for (const TWriteRow& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << row.value);
        TFieldText buffer;
        EXPECT_EQ(WriteFieldNumber(row.value, buffer, QuatFormat), row.quat);
        EXPECT_EQ(buffer, row.quat);
        EXPECT_EQ(WriteFieldNumber(row.value, buffer, AngleFormat), row.angle);
    }
}

TEST(WriteFieldNumber, Table) {
    ExpectWrites({
        {1.0f,        " 1.00000",   "   1.000"},
        {0.0f,        " 0.00000",   "   0.000"},
        {-0.0f,       "-0.00000",   "  -0.000"},
        {0.5f,        " 0.50000",   "   0.500"},
        {-0.70711f,   "-0.70711",   "  -0.707"},
        {0.000001f,   " 0.00000",   "   0.000"},
        {-0.000001f,  "-0.00000",   "  -0.000"},
        {90.0f,       "90.00000",   "  90.000"},
        {-180.0f,     "-180.00000", "-180.000"},
        {0x1p-149f,   " 0.00000",   "   0.000"},
        {-0x1p-149f,  "-0.00000",   "  -0.000"},
    });
}

TEST(WriteFieldNumber, RoundsTheStoredFloatTiesToEven) {
    ExpectWrites({
        {0x1p-6f,     " 0.01562",   "   0.016"},  // 0.015625: a tie at 5 decimals, to the even 2
        {0x3p-6f,     " 0.04688",   "   0.047"},  // 0.046875: a tie, to the even 8
        {-0x1p-6f,    "-0.01562",   "  -0.016"},
        {0x1p-4f,     " 0.06250",   "   0.062"},  // 0.0625: a tie at 3 decimals, to the even 2
        {0x5p-4f,     " 0.31250",   "   0.312"},
        {0x3p-4f,     " 0.18750",   "   0.188"},
        {0x1p-11f,    " 0.00049",   "   0.000"},  // 0.00048828125
        {0.999995f,   " 0.99999",   "   1.000"},  // held as 0.99999499...
        {0.0005f,     " 0.00050",   "   0.001"},  // held as 0.000500000024
        {0.00049999997f, " 0.00050", "   0.000"},  // held as 0.000499999966
        {-0.0005f,    "-0.00050",   "  -0.001"},
    });
}

TEST(WriteFieldNumber, Carries) {
    ExpectWrites({
        {9.9999f,     " 9.99990",   "  10.000"},
        {0.999999f,   " 1.00000",   "   1.000"},
        {99.99999f,   "99.99999",   " 100.000"},
        {-9.999996f,  "-10.00000",  " -10.000"},
        {999.9996f,   "999.99957",  "1000.000"},
    });
}

TEST(WriteFieldNumber, LongTextsAreNotCut) {
    ExpectWrites({
        {123456.789f,           "123456.78906", "123456.789"},
        {-16777216.0f,          "-16777216.00000", "-16777216.000"},
        {0x1.fffffep127f,       "340282346638528859811704183484516925440.00000",
                                "340282346638528859811704183484516925440.000"},
        // The longest text of all, 46 characters: the library's text buffers hold it.
        {-0x1.fffffep127f,      "-340282346638528859811704183484516925440.00000",
                                "-340282346638528859811704183484516925440.000"},
    });
}

TEST(WriteFieldNumber, NonFiniteBySignBitWithoutFault) {
    struct Row {
        std::uint32_t bits;
        const char* text;
    };
    const Row rows[] = {
        {0x7f800000, "    +INF"}, {0xff800000, "    -INF"},
        {0x7fc00000, "    +NAN"}, {0xffc00000, "    -NAN"},
        {0x7fc00001, "    +NAN"}, {0xff800001, "    -NAN"},  // a payload; a signalling NaN
        {0x7f800001, "    +NAN"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        TFieldText buffer;
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(WriteFieldNumber(std::bit_cast<float>(row.bits), buffer, QuatFormat), row.text);
        EXPECT_EQ(WriteFieldNumber(std::bit_cast<float>(row.bits), buffer, AngleFormat), row.text);
        EXPECT_EQ(std::fetestexcept(FE_INVALID), 0) << "the value was compared or computed with";
    }
}

TEST(WriteFieldNumber, ReplacesWhateverTheBufferHeld) {
    TFieldText buffer = "340282346638528859811704183484516925440.00000";
    EXPECT_EQ(WriteFieldNumber(0.5f, buffer, AngleFormat), "   0.500");
    EXPECT_EQ(buffer, "   0.500");
}

// glibc's printf is correctly rounded with ties to even in the C locale, so
// the texts must be identical for every float.
void ExpectSameAsPrintf(float value, TFieldFormat format) {
    TFieldText buffer;
    char expected[80];
    std::snprintf(expected, sizeof expected, "%*.*f", format.Width, format.Decimals, static_cast<double>(value));
    ASSERT_EQ(WriteFieldNumber(value, buffer, format), std::string_view(expected))
        << std::hexfloat << value << " with %" << format.Width << "." << format.Decimals << "f";
}

void ExpectSameAsPrintf(float value) {
    ExpectSameAsPrintf(value, QuatFormat);
    ExpectSameAsPrintf(value, AngleFormat);
}

// Every exponent, both signs, the extreme fractions and random ones.
template <class Check>
void ForFloatsOfEveryExponent(int randomPerExponent, Check check) {
    std::mt19937 random(1);
    std::uniform_int_distribution<std::uint32_t> fraction(0, 0x7fffff);
    for (std::uint32_t sign = 0; sign < 2; ++sign)
        for (std::uint32_t biased = 0; biased < 0xff; ++biased) {
            const std::uint32_t high = sign << 31 | biased << 23;
            for (std::uint32_t f : {0u, 1u, 0x400000u, 0x7fffffu}) check(std::bit_cast<float>(high | f));
            for (int i = 0; i < randomPerExponent; ++i) check(std::bit_cast<float>(high | fraction(random)));
        }
}

TEST(WriteFieldNumber, MatchesPrintfForEveryExponent) {
    ForFloatsOfEveryExponent(200, [](float value) { ExpectSameAsPrintf(value); });
}

// The writer takes any number of decimals from 0 to 12 and any width: the
// eight-character texts are composed in one register, the others byte by byte.
TEST(WriteFieldNumber, MatchesPrintfForEveryDecimalCountAndWidth) {
    for (int width : {0, 5, 8, 9, 20})
        for (int decimals = 0; decimals <= 12; ++decimals) {
            SCOPED_TRACE(testing::Message() << width << "." << decimals);
            ForFloatsOfEveryExponent(20, [&](float value) { ExpectSameAsPrintf(value, {width, decimals}); });
            // Just below 2^-40 the scaled value reaches 2^63 with 12 decimals.
            for (float value : {0x1.fffffep-41f, 0x1.2p-41f, 0x1.1p-41f, 0x1p-41f, 0x1.fffffep-42f})
                ExpectSameAsPrintf(value, {width, decimals});
        }
}

// The texts around every power of ten that changes the number of digits, the
// most that fit eight characters and the fewest that do not, both signs.
TEST(WriteFieldNumber, MatchesPrintfAroundEveryDigitCount) {
    for (int decimals = 0; decimals <= 7; ++decimals)
        for (float magnitude = 1e-7f; magnitude < 1e9f; magnitude *= 10)
            for (float value : {magnitude, std::nextafter(magnitude, 0.0f), magnitude * 0.99999f, magnitude * 1.00001f})
                for (float signed_ : {value, -value}) {
                    ExpectSameAsPrintf(signed_, {8, decimals});
                    ExpectSameAsPrintf(signed_, {6, decimals});
                }
}

// Multiples of 2^-6 are exact ties at 5 decimals and of 2^-4 at 3 decimals.
TEST(WriteFieldNumber, MatchesPrintfOnTies) {
    for (int j = -70000; j <= 70000; ++j) ExpectSameAsPrintf(static_cast<float>(j) * 0x1p-6f);
    for (int j = 1; j < 1 << 17; j += 2) ExpectSameAsPrintf(static_cast<float>(j) * 0x1p-10f);
}

}  // namespace
}  // namespace rotavix::internal
