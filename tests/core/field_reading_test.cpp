// Reading field texts: the restricted number syntax, the comma fold, the value
// rules and where reading stops, with the fast exact path cross-checked
// against glibc, by every way a text reaches the reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "fieldtext/field_reading.h"
#include "fieldtext/field_text.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

using test::Bits;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct TReadRow {
    const char* text;
    double value;  // compared by bits: signs of zeros and NaNs count
};

// What may follow a text read in place, in a line or in any other block:
// digits, points, commas and signs must never join the number.
const char* const Followers[] = {"9999999999999999", ".,-+.,-+.,-+.,-+", "\t0,5\t1.5\t-2\t3,\n"};

// What the reader finds in text where it lies in a block of what may follow it:
// the 16 bytes from its start are readable, so a short plain decimal is read
// in one load.
std::vector<TFieldReading> InPlaceReadings(const std::string& text) {
    std::vector<TFieldReading> readings;
    for (const char* follower : Followers) {
        const std::string line = text + follower;
        readings.push_back(ReadFieldText(std::string_view(line).substr(0, text.size()), line.size()));
    }
    return readings;
}

// The text read alone, with nothing readable beyond it: by the scanner.
TFieldReading AloneReading(const std::string& text) { return ReadFieldText(text, text.size()); }

// The value of a reading, its fault raised as ReadFieldNumber raises it.
double ValueOf(const TFieldReading& reading) {
    if (reading.Fault == TFieldFault::Overflow) throw EOverflow();
    return reading.Value;
}

// ReadFieldNumber's value, and what the reader finds alone and in place.
std::vector<double> EveryReading(const std::string& text) {
    TFieldText buffer;
    std::vector<double> values{ReadFieldNumber(text, buffer), ValueOf(AloneReading(text))};
    for (const TFieldReading& reading : InPlaceReadings(text)) values.push_back(ValueOf(reading));
    return values;
}

void ExpectReads(std::initializer_list<TReadRow> rows) {
    for (const TReadRow& row : rows) {
        SCOPED_TRACE(testing::Message() << '"' << row.text << '"');
        for (const double value : EveryReading(row.text)) EXPECT_EQ(Bits(value), Bits(row.value)) << std::hexfloat << value;
    }
}

TEST(ReadFieldNumber, Syntax) {
    ExpectReads({
        {"",           0.0},
        {"   12.5",    12.5},
        {"12.5   ",    12.5},
        {"\t12.5",     12.5},
        {"\n\v\f\r 7", 7.0},
        {"\x1c" "7",   0.0},   // not in the white space set
        {".5",         0.5},
        {"5.",         5.0},
        {"2.25",       2.25},
        {"1.5e3",      1500.0},
        {"1.5E+3",     1500.0},
        {"15e-1",      1.5},
        {"2e",         2.0},
        {"2e+",        2.0},
        {"2e-x",       2.0},
        {"1.2.3",      1.2},
        {"12abc",      12.0},
        {"0x1F",       0.0},
        {"1 000",      1.0},
        {"1d5",        1.0},
        {"+5",         5.0},
        {"-5",         -5.0},
        {"--5",        -0.0},
        {"+-5",        0.0},
        {"-00.000",    -0.0},
        {"0e9999",     0.0},
        {"007",        7.0},
    });
}

TEST(ReadFieldNumber, NoNumberIsZeroOfTheSign) {
    ExpectReads({
        {"abc", 0.0}, {".", 0.0},   {"e5", 0.0},   {"+", 0.0},    {"   ", 0.0}, {"+ 5", 0.0},
        {"-", -0.0},  {"-abc", -0.0}, {"- 5", -0.0}, {"-.", -0.0}, {"-e5", -0.0},
    });
}

TEST(ReadFieldNumber, InfinityAndNaNOnlyAfterASignInCapitals) {
    ExpectReads({
        {"+INF",      Inf},  {"-INF",     -Inf}, {"+INFINITY", Inf},  {"-INFxyz", -Inf},
        {"+NAN",      NaN},  {"-NAN",     -NaN}, {"+NAN(123)", NaN},
        {"    +INF",  Inf},  {"    -INF", -Inf}, {"    +NAN",  NaN},  {"    -NAN", -NaN},
        {"INF",       0.0},  {"inf",      0.0},  {"+inf",      0.0},  {"NAN",     0.0},
        {"+Nan",      0.0},  {"+IN",      0.0},  {"-inf",      -0.0}, {"-NA",     -0.0},
        {"+ INF",     0.0},
    });
}

TEST(ReadFieldNumber, DecimalComma) {
    ExpectReads({
        {"1,5",                  1.5},
        {"-0,25",                -0.25},
        {"1,5E-2",               0.015},
        {"1,5,7",                1.5},  // only the first comma is folded; the second ends the number
        {"1,5,7000000000000000", 1.5},  // the same past the 16 bytes of one load
        {"1,000.5",              1.0},  // "1.000.5": the second point ends it
        {",5",                   0.5},
        {"1.5,7",                1.5},  // "1.5.7"
        {"0,000000000000000000000000000000000000001", 1e-39},  // past the short decimals' reach
        {"-12345678901234567890,5", -12345678901234567890.5},
    });
}

TEST(ReadFieldNumber, FieldTextKeepsItsCommaTheBufferIsFolded) {
    const std::string field = "1,5,7";
    TFieldText buffer = "left over from an earlier conversion";
    EXPECT_EQ(ReadFieldNumber(field, buffer), 1.5);
    EXPECT_EQ(field, "1,5,7");
    EXPECT_EQ(buffer, "1.5,7");
}

TEST(ReadFieldNumber, LongTextIsReadWhole) {
    ExpectReads({
        {"0.000000000000000000000000000000000000001", 1e-39},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"                 42", 42.0},
        {"1.00000000000000000000000000000000000001", 1.0},
        {"-0.0000000000000000000000000000000000", -0.0},
    });
}

TEST(ReadFieldNumber, ValueRangeRules) {
    ExpectReads({
        // Past the double range: infinity of the text's sign, silently.
        {"1e400",                     Inf},
        {"-1e400",                    -Inf},
        {"1.1e4932",                  Inf},
        // [2^1023, 2^1024) narrows by truncation: never to infinity.
        {"1.7976931348623159e308",    0x1.fffffffffffffp1023},
        {"-1.7976931348623159e308",   -0x1.fffffffffffffp1023},
        {"8.98846567431158103e307",   0x1p1023},  // nearest would give 2^1023 (1 + 2^-52)
        // Rounded to extended first: this one becomes 2^1024 there.
        {"1.7976931348623159077e308", Inf},
        // Below 2^-1074: the zero of the text's sign, silently.
        {"4e-324",                    0.0},      // nearest would give 2^-1074
        {"-4e-324",                   -0.0},
        {"2.4703282292062328e-324",   0.0},
        {"1e-400",                    0.0},
        {"-1e-400",                   -0.0},
        {"5e-324",                    0x1p-1074},
        {"7.4e-324",                  0x1p-1074},
        // Just below 2^-1022, rounded to nearest.
        {"2.2250738585072011e-308",   0x0.fffffffffffffp-1022},
        {"2.2250738585072014e-308",   0x1p-1022},
    });
}

TEST(ReadFieldNumber, WrittenExponentBeyondTheExtendedRange) {
    ExpectReads({
        {"1e4933",       Inf},
        {"-1e4933",      -Inf},
        {"9e9999",       Inf},
        {"0.001e4933",   Inf},
        {"1e-9999",      0.0},
        {"-1e-9999",     -0.0},
        {"1e-4933",      0.0},
        {"1000e-4935",   0.0},
        {"1e99999999999999999999", Inf},
    });
}

// The reader returns the fault as a value, with where it stopped;
// ReadFieldNumber raises it.
TEST(ReadFieldNumber, OverflowOfTheExtendedRange) {
    const std::string rows[] = {"2e4932", "-2e4932", "20000e4929", "1.19e4932", "1,19e4932",
                                "1" "00000000000000000000e4920"};
    for (const std::string& text : rows) {
        SCOPED_TRACE(text);
        TFieldText buffer;
        EXPECT_THROW(ReadFieldNumber(text, buffer), EOverflow);
        std::vector<TFieldReading> readings = InPlaceReadings(text);
        readings.push_back(AloneReading(text));
        for (const TFieldReading& reading : readings) {
            EXPECT_EQ(reading.Fault, TFieldFault::Overflow);
            EXPECT_EQ(reading.Stop, text.size());
        }
    }
}

struct TStopRow {
    const char* text;
    std::size_t stop;  // the length of the number's text
};

TEST(ReadFieldText, StopsWhereTheNumberEnds) {
    const TStopRow rows[] = {
        {"",          0}, {"abc",       0}, {"-",         0}, {"- 5",       0}, {"+inf",     0},
        {".",         0}, {"e5",        0}, {"   ",       0},
        {"12.5",      4}, {"  -12.5",   7}, {"12abc",     2}, {"5.",        2}, {".5",       2},
        {"1.2.3",     3}, {"1,5,7",     3}, {"1,000.5",   5}, {"0,5",       3},
        {"2e",        1}, {"2e+",       1}, {"2e-x",      1}, {"1.5e3",     5}, {"1E+03x",   5},
        {"+INF",      4}, {"-INFINITY", 4}, {"  +NAN(1)", 6}, {"0.000",     5}, {"1e-9999",  7},
        {"9e9999",    6}, {"1 000",     1}, {"0x1F",      1},
        {"123456789012345678901234567890", 30},
    };
    for (const TStopRow& row : rows) {
        SCOPED_TRACE(testing::Message() << '"' << row.text << '"');
        std::vector<TFieldReading> readings = InPlaceReadings(row.text);
        readings.push_back(AloneReading(row.text));
        for (const TFieldReading& reading : readings) {
            EXPECT_EQ(reading.Fault, TFieldFault::None);
            EXPECT_EQ(reading.Stop, row.stop);
        }
    }
}

// glibc's strtold_l is a reference where long double is the x87 format: on
// x86-64 Linux (mingw-w64 has no strtold_l; on arm64 long double is binary128).
#if defined(__x86_64__) && defined(__GLIBC__)

// An independent reference for the value rule in the range where neither the
// truncation band nor the flush to zero applies: glibc rounds the decimal to
// extended, and the cast rounds that to double, nearest.
double ReferenceValue(const std::string& text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return static_cast<double>(strtold_l(text.c_str(), nullptr, c));
}

// The scanner's value and every reading's.
std::vector<double> EveryConversion(const std::string& text) {
    std::vector<double> values = EveryReading(text);
    values.push_back(ValueOf(detail::ScanFieldText(text)));
    return values;
}

void ExpectEveryConversion(const std::string& text, double expected) {
    for (const double value : EveryConversion(text))
        ASSERT_EQ(Bits(value), Bits(expected)) << '"' << text << "\" " << std::hexfloat << value;
}

// Every shape that is read in one load, and the longer ones next to them:
// blanks, a sign, up to 17 digits with a point anywhere or none, across the
// 8-byte word and the 16-byte limit; with a comma for the point as well.
TEST(ReadFieldNumber, ShortPlainDecimalsMatchGlibcRounding) {
    std::mt19937_64 random(3);
    std::uniform_int_distribution<int> digit(0, 12);  // 10 to 12: more zeros
    for (const char* lead : {"", " ", "   ", "\t"})
        for (const char* sign : {"", "-", "+"})
            for (int digits = 1; digits <= 17; ++digits)
                for (int point = -1; point <= digits; ++point)  // before digit number point; -1: none
                    for (int repeat = 0; repeat < 3; ++repeat) {
                        std::string text = std::string(lead) + sign;
                        for (int i = 0; i < digits; ++i) {
                            if (i == point) text += '.';
                            const int d = digit(random);
                            text += static_cast<char>('0' + (d > 9 ? 0 : d));
                        }
                        if (point == digits) text += '.';
                        ExpectEveryConversion(text, ReferenceValue(text));
                        std::string comma = text;
                        std::replace(comma.begin(), comma.end(), '.', ',');
                        for (const double value : EveryReading(comma))
                            ASSERT_EQ(Bits(value), Bits(ReferenceValue(text))) << '"' << comma << '"';
                    }
}

std::string RandomDecimal(std::mt19937_64& random) {
    std::uniform_int_distribution<int> digitCount(1, 19), digit(0, 9), coin(0, 1), power(-27, 27);
    std::string text;
    if (coin(random)) text += '-';
    const int digits = digitCount(random);
    const int point = std::uniform_int_distribution<int>(0, digits)(random);
    for (int i = 0; i < digits; ++i) {
        if (i == point) text += '.';
        text += static_cast<char>('0' + digit(random));
    }
    // The last digit's power of ten, scale + exponent, stays within [-27, 27].
    const int scale = point - digits;
    const int exponent = power(random) - scale;
    if (exponent != 0 || coin(random)) {
        text += coin(random) ? 'e' : 'E';
        text += std::to_string(exponent);
    }
    return text;
}

TEST(ReadFieldNumber, FastPathMatchesGlibcRounding) {
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 200000; ++i) {
        const std::string text = RandomDecimal(random);
        ExpectEveryConversion(text, ReferenceValue(text));
    }
}

// Texts within a few extended ulps of the midpoint between two doubles: where
// rounding to extended first and then to double differs from rounding once.
TEST(ReadFieldNumber, NearDoubleMidpointsMatchesGlibcRounding) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> magnitude(-9.0, 28.0);  // keeps 19 digits on the fast path
    for (int i = 0; i < 100000; ++i) {
        const double d = std::pow(10.0, magnitude(random));
        const long double midpoint = (static_cast<long double>(d) + std::nextafter(d, Inf)) / 2;
        char text[64];
        std::snprintf(text, sizeof text, "%.18Le", midpoint);  // 19 significant digits
        ExpectEveryConversion(text, ReferenceValue(text));
    }
}

// Over the whole syntax without letters other than 'e', glibc's strtold_l
// reads the same number as the field syntax. The value rules are applied here
// from the result: no-number texts keep their sign, the written exponent
// decides infinity or zero beyond +-4932, the extended range overflows below
// it, [2^1023, 2^1024) truncates, and below 2^-1074 is zero.
struct TReference {
    bool overflow = false;
    double value = 0;
    std::size_t stop = 0;  // where strtold_l stopped
};

TReference ReferenceReading(const std::string& text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const char* begin = text.c_str();
    char* end = nullptr;
    const long double extended = strtold_l(begin, &end, c);
    const auto stop = static_cast<std::size_t>(end - begin);
    const char* p = begin;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    const bool negative = *p == '-';
    const double zero = negative ? -0.0 : 0.0;
    if (end == begin || extended == 0) return {false, zero, stop};
    long written = 0;
    for (const char* e = p; e < end; ++e)
        if (*e == 'e' || *e == 'E') written = std::strtol(e + 1, nullptr, 10);  // saturates at LONG_MAX
    if (written > 4932) return {false, negative ? -Inf : Inf, stop};
    if (written < -4932) return {false, zero, stop};
    if (std::isinf(extended)) return {true, 0, stop};
    const long double magnitude = std::fabs(extended);
    double narrowed;
    if (magnitude >= 0x1p1024L) {
        narrowed = Inf;
    } else if (magnitude >= 0x1p1023L) {
        std::fesetround(FE_TOWARDZERO);
        narrowed = static_cast<double>(magnitude);
        std::fesetround(FE_TONEAREST);
    } else if (magnitude < 0x1p-1074L) {
        narrowed = 0;
    } else {
        narrowed = static_cast<double>(magnitude);
    }
    return {false, negative ? -narrowed : narrowed, stop};
}

std::string RandomText(std::mt19937_64& random) {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    static const char* const blanks[] = {"", "", "", " ", "\t", "  \r\n"};
    static const char* const signs[] = {"", "", "-", "+", "--", "+-"};
    static const char* const exponentLetters[] = {"", "e", "E"};
    static const char* const exponentSigns[] = {"", "+", "-"};
    static const char* const tails[] = {"", "", "", ".", "e", "x", " 1", ".5", "e-"};
    static const int centres[] = {0, 5, 20, 27, 300, 308, 320, 324, 340, 4920, 4932, 4951, 4960, 9999};
    std::string text = blanks[pick(6)];
    text += signs[pick(6)];
    const int lead = pick(4) == 0 ? pick(30) : 0;
    for (int i = 0; i < lead; ++i) text += '0';
    const int before = pick(3) == 0 ? pick(40) : pick(8);
    for (int i = 0; i < before; ++i) text += static_cast<char>('0' + pick(10));
    if (pick(2)) {
        text += '.';
        const int after = pick(3) == 0 ? pick(40) : pick(8);
        for (int i = 0; i < after; ++i) text += static_cast<char>('0' + pick(10));
    }
    const char* letter = exponentLetters[pick(3)];
    text += letter;
    if (*letter) {
        text += exponentSigns[pick(3)];
        if (pick(8)) {
            const int value = centres[pick(14)] + pick(21) - 10;
            text += std::to_string(value < 0 ? -value : value);
        }
    }
    return text + tails[pick(9)];
}

TEST(ReadFieldNumber, MatchesGlibcOverTheWholeSyntax) {
    std::mt19937_64 random(42);
    for (int i = 0; i < 300000; ++i) {
        const std::string text = RandomText(random);
        const TReference expected = ReferenceReading(text);
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        if (expected.overflow)
            ASSERT_THROW(EveryConversion(text), EOverflow);
        else
            ExpectEveryConversion(text, expected.value);
        std::vector<TFieldReading> readings = InPlaceReadings(text);
        readings.push_back(detail::ScanFieldText(text));
        for (const TFieldReading& reading : readings) {
            ASSERT_EQ(reading.Fault, expected.overflow ? TFieldFault::Overflow : TFieldFault::None);
            ASSERT_EQ(reading.Stop, expected.stop);
        }
    }
}

// Runs of digits as the scanners take them eight at a time: every length to
// 45 digits after 0 to 9 leading zeros, with the point anywhere or none and
// what may follow a number, so that a run of eight starts at every digit
// count and ends at every place; past the first 19 significant digits the
// digits are zeros but for the last, or random.
TEST(ReadFieldNumber, DigitRunsMatchGlibc) {
    std::mt19937_64 random(8);
    std::uniform_int_distribution<int> digit(0, 12);  // 10 to 12: more zeros
    for (const int zeros : {0, 1, 7, 8, 9})
        for (int digits = 1; digits <= 45; ++digits)
            for (int point = -1; point <= digits + zeros; ++point)
                for (const char* tail : {"", "x", "e-3", ".5", "-1"}) {
                    const bool sparse = (point + digits) % 2 == 0;
                    std::string text;
                    for (int i = 0; i < zeros + digits; ++i) {
                        if (i == point) text += '.';
                        const int d = i < zeros ? 0 : sparse && i - zeros >= 19 && i + 1 < zeros + digits ? 0 : digit(random);
                        text += static_cast<char>('0' + (d > 9 ? 0 : d));
                    }
                    if (point == zeros + digits) text += '.';
                    text += tail;
                    const TReference expected = ReferenceReading(text);
                    SCOPED_TRACE(testing::Message() << '"' << text << '"');
                    ExpectEveryConversion(text, expected.value);
                    for (const TFieldReading& reading : InPlaceReadings(text)) ASSERT_EQ(reading.Stop, expected.stop);
                    ASSERT_EQ(detail::ScanFieldText(text).Stop, expected.stop);
                }
}

#endif  // x86-64 glibc

}  // namespace
}  // namespace rotavix::internal
