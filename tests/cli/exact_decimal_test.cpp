// The random lines' texts on the rounding boundaries: exact digits of
// (2k + 1) * 2^e, here at ties and thresholds whose decimals are known.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "exact_decimal.h"

namespace rotavix::internal::test {
namespace {

TEST(ExactDecimal, TiesAndThresholds) {
    const struct {
        std::uint64_t K;
        int E;
        std::string Fixed, Scientific;
    } rows[] = {
        {1, -1, "1.5", "1.5e0"},
        {1, -8, "0.01171875", "1.171875e-2"},
        {1u << 23, -24, "1.000000059604644775390625", "1.000000059604644775390625e0"},  // 1 + 2^-24, a float tie
        {(1u << 24) - 1, 103, "340282356779733661637539395458142568448",                // the float store's overflow bound
         "3.40282356779733661637539395458142568448e38"},
        {5, 2, "44", "4.4e1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Fixed);
        const TDecimalDigits decimal = ExactDecimal(row.K, row.E);
        EXPECT_EQ(DecimalText(decimal, false), row.Fixed);
        EXPECT_EQ(DecimalText(decimal, true), row.Scientific);
    }
}

TEST(ExactDecimal, LongExpansions) {
    // (2^65 - 1) * 2^16319, halfway between the largest extended value and 2^16384.
    const TDecimalDigits top = ExactDecimal(~std::uint64_t{0}, 16319);
    EXPECT_EQ(top.Digits.size(), 4933u);
    EXPECT_EQ(top.Digits.substr(0, 25), "1189731495357231765053511");
    EXPECT_EQ(top.Digits.substr(4923), "0976918528");
    EXPECT_EQ(top.LastPower, 0);
    // 3 * 2^-1080, among the double subnormals: too small for fixed-point.
    const std::string tiny = DecimalText(ExactDecimal(1, -1080), false);
    EXPECT_EQ(tiny.substr(0, 27), "2.3159327148808431758276662");
    EXPECT_EQ(tiny.substr(tiny.size() - 5), "e-325");
}

}  // namespace
}  // namespace rotavix::internal::test
