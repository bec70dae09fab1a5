// The field text codec under a decimal-comma locale: reading and writing must
// not notice it. ctest provides de_DE.UTF-8 through LOCPATH (see CMakeLists).

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "fieldtext/field_text.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/quaternion_to_euler.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

using test::Bits;

// Runs the field reader, the field writer and both conversions while the process uses a locale
// whose decimal mark is a comma. SetUp switches the locale and stops the test unless the C library
// really follows it, since otherwise the tests would pass without proving anything.
class DecimalCommaLocale : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "no de_DE.UTF-8 locale: run these tests through ctest, which generates one with localedef "
               "(from Debian's locales package) and sets LOCPATH, or install the locale";
        // Prove that the C library itself now reads and writes a comma.
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        ASSERT_STREQ(text, "1,5") << "the locale in use has no decimal comma";
        ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);
    }
    // The locale belongs to the whole process, so later tests would inherit the comma without
    // this.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(DecimalCommaLocale, ReadingStillUsesThePoint) {
    struct Row {
        const char* text;
        double value;
    };
    // Under this locale strtod would stop at the point and read "1.5" as 1.
    const Row rows[] = {
        {"1.5",                          1.5},
        {"1,5",                          1.5},
        {"-0,25",                        -0.25},
        {"2.5e300",                      2.5e300},   // beyond the exact fast path
        {"1.00000000000000000000000001", 1.0},       // more than 19 digits
        {"1,5000000000000000000000001",  1.5},
        {"1.5e-310",                     1.5e-310},  // a subnormal double
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        TFieldText buffer;
        EXPECT_EQ(Bits(ReadFieldNumber(row.text, buffer)), Bits(row.value));
    }
}

TEST_F(DecimalCommaLocale, WritingUsesThePoint) {
    TFieldText buffer;
    EXPECT_EQ(WriteFieldNumber(1.5f, buffer, QuatFormat), " 1.50000");
    // The nearest float is -123456.7890625, which three decimals show as .789.
    EXPECT_EQ(WriteFieldNumber(-123456.789f, buffer, AngleFormat), "-123456.789");
}

TEST_F(DecimalCommaLocale, Conversions) {
    TConversion conversion;
    std::vector<std::string> texts;
    // Copies each text, as a view does not own its characters.
    auto keep = [&](std::string_view text) { texts.emplace_back(text); };
    EulerToQuaternion(conversion, {"1,5", "0", "0"}, keep);
    // Half of 1.5 degrees has cosine 0.99991 and sine 0.01309; stopping at the comma would leave 1
    // degree and give 0.99996 and 0.00873.
    EXPECT_EQ(texts, (std::vector<std::string>{" 0.99991", " 0.00000", " 0.00000", " 0.01309"}));
    texts.clear();
    // These are the rounded components for 30, 45 and 60 degrees, with points and commas mixed.
    QuaternionToEuler(conversion, {"0.82236", "0,36042", "0.43968", "0,02226"}, [](TVerdict) {}, keep);
    EXPECT_EQ(texts, (std::vector<std::string>{"  30.000", "  45.000", "  60.000"}));
}

}  // namespace
}  // namespace rotavix::internal
