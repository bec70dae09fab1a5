// Every angle triple of a 15-degree grid through Euler to quaternion. Which
// radicands come out just below zero depends on every numeric rule at once
// (float stores, extended steps, the truncated DegToRad, FSIN and FCOS), so
// the count cross-checks the whole numeric environment.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "rotation/euler_to_quaternion.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

using TTriple = std::tuple<int, int, int>;

TEST(RadicandSweep, ExactlyTheKnownTriplesReport) {
    TConversion conversion;
    std::set<TTriple> reporting;
    for (int a = -180; a <= 180; a += 15)
        for (int b = -180; b <= 180; b += 15)
            for (int c = -180; c <= 180; c += 15) {
                test::TEventLog log;
                int nanTexts = 0, index = 0;
                EulerToQuaternion(conversion, {std::to_string(a), std::to_string(b), std::to_string(c)},
                                  [&](std::string_view text) {
                                      nanTexts += text == "    +NAN";
                                      if (index++ == 0) {
                                          EXPECT_EQ(text.find('-'), text.npos) << "Q1 is negative";
                                      }
                                  });
                for (const std::string& report : log.Events) ASSERT_EQ(report, "sqrt: DOMAIN error");
                ASSERT_EQ(nanTexts, log.ReportCount()) << a << ", " << b << ", " << c;
                if (log.ReportCount() > 0) reporting.insert({a, b, c});
            }
    EXPECT_EQ(reporting.size(), 196u);
    EXPECT_TRUE(reporting.contains({-150, -30, 90}));
    EXPECT_TRUE(reporting.contains({-180, -180, -90}));
}

// The radicands of the two named triples, from the stored diagonal.
TEST(RadicandSweep, NamedRadicands) {
    struct Row {
        const char *a, *b, *c;
        int component;      // 2 for Q2, 3 for Q3
        double value;  // the radicand, to three digits
    };
    const Row rows[] = {{"-150", "-30", "90", 2, -5.78e-9}, {"-180", "-180", "-90", 3, -2.13e-14}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << ", " << row.b << ", " << row.c);
        TConversion conversion;
        const TRotationState& s = conversion.State;
        test::TEventLog log;
        EulerToQuaternion(conversion, {row.a, row.b, row.c}, [](std::string_view) {});
        using ext = TExtended;
        const ext radicand = row.component == 2 ? ext{s.M11} - s.M22 - s.M33 + 1 : ext{s.M22} - s.M11 - s.M33 + 1;
        EXPECT_NEAR(static_cast<double>(radicand / row.value), 1.0, 0.001);
        EXPECT_EQ(log.ReportCount(), 1);
        EXPECT_TRUE(std::isnan(row.component == 2 ? s.Q2 : s.Q3));
    }
}

}  // namespace
}  // namespace rotavix::internal
