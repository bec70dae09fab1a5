// Quaternion to Euler angles: the length window, the angles and their signs,
// gimbal lock, and the order of verdict, reports and texts.

#include <gtest/gtest.h>

#include <cmath>

#include "base/exceptions.h"
#include "rotation/quaternion_to_euler.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

using test::Bits;
using test::TEventLog;
using test::WrittenFields;
using TEvents = std::vector<std::string>;

const std::string Accepted = "accepted", Rejected = "rejected";

// One conversion record, starting from sentinels, and what it reported.
struct TLoggedConversion : TConversion {
    TEventLog Log;

    TLoggedConversion() { State = test::SentinelState(); }
    TVerdict Run(std::string_view q1, std::string_view q2, std::string_view q3, std::string_view q4) {
        return QuaternionToEuler(
            *this, {q1, q2, q3, q4},
            [this](TVerdict verdict) { Log.Add(verdict == TVerdict::Accepted ? Accepted : Rejected); },
            [this](std::string_view text) { Log.Add(text); });
    }
};

struct TRow {
    const char *q1, *q2, *q3, *q4;
    TEvents events;  // the verdict, reports and angle texts, in the order they occur
};

void ExpectConversions(std::initializer_list<TRow> rows) {
    for (const TRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.q1 << ", " << row.q2 << ", " << row.q3 << ", " << row.q4);
        TLoggedConversion conversion;
        const TVerdict verdict = conversion.Run(row.q1, row.q2, row.q3, row.q4);
        EXPECT_EQ(conversion.Log.Events, row.events);
        EXPECT_EQ(verdict == TVerdict::Accepted ? Accepted : Rejected, row.events.front());
    }
}

TEST(QuaternionToEuler, InversesOfTheEulerExamples) {
    ExpectConversions({
        {"0.82236", "0.36042", "0.43968", "0.02226",  {Accepted, "  30.000", "  45.000", "  60.000"}},
        {"0.95155", "0.23930", "0.18931", "0.03813",  {Accepted, "  10.000", "  20.000", "  30.000"}},
        {"0.70106", "0.09230", "0.43046", "-0.56099", {Accepted, " -90.000", "  45.000", " -30.000"}},
        {"0,82236", "0,36042", "0,43968", "0,02226",  {Accepted, "  30.000", "  45.000", "  60.000"}},
    });
}

// x*z - w*y exactly +0 makes M31 +0 and B = atan2(-0, positive) = -0. When
// one of the products is -0, from a component typed as -0 or from +0 times a
// negative component, the difference is -0 and B is +0.
TEST(QuaternionToEuler, NegativeZeroAngle) {
    ExpectConversions({
        {"1",       "0",   "0",   "0",       {Accepted, "   0.000", "  -0.000", "   0.000"}},
        {"-1",      "0",   "0",   "0",       {Accepted, "   0.000", "  -0.000", "   0.000"}},
        {"0.70711", "0",   "0",   "0.70711", {Accepted, "  90.000", "  -0.000", "   0.000"}},
        {"0",       "0",   "0",   "1",       {Accepted, " 180.000", "  -0.000", "   0.000"}},
        {"0",       "1",   "0",   "0",       {Accepted, "   0.000", "  -0.000", " 180.000"}},
        {"0.5",     "0.5", "0.5", "0.5",     {Accepted, "  90.000", "  -0.000", "  90.000"}},
        {"1",       "-0",  "0",   "0",       {Accepted, "   0.000", "   0.000", "   0.000"}},
        {"1",       "0",   "0",   "-",       {Accepted, "   0.000", "   0.000", "   0.000"}},
        {"0.70711", "0",   "0",   "-0.70711", {Accepted, " -90.000", "   0.000", "   0.000"}},  // x*z = +0 * -z
    });
}

// B = +-90 exactly: both arguments of A and of C are zero.
TEST(QuaternionToEuler, GimbalLock) {
    ExpectConversions({
        {"0.70711", "0", "0.70711",  "0",
         {Accepted, "atan2: DOMAIN error", "atan2: DOMAIN error", "    +NAN", "  90.000", "    +NAN"}},
        {"0.70711", "0", "-0.70711", "0",
         {Accepted, "atan2: DOMAIN error", "atan2: DOMAIN error", "    +NAN", " -90.000", "    +NAN"}},
    });
}

// The report for A comes while A is computed, the one for C after B is stored.
TEST(QuaternionToEuler, GimbalLockReportsAFirst) {
    TLoggedConversion conversion;
    std::vector<std::string> writtenAtReport;
    TScopedMathErrorHook hook({[](void* context, std::string_view) {
                                   auto* c = static_cast<TLoggedConversion*>(context);
                                   c->Log.Add(WrittenFields(c->State));
                               },
                               &conversion});
    conversion.Run("0.70711", "0", "0.70711", "0");
    EXPECT_EQ(conversion.Log.Events,
              (TEvents{Accepted, "M11 M12 M13 M21 M22 M23 M31 M32 M33 Q1 Q2 Q3 Q4",
                       "RadA RadB M11 M12 M13 M21 M22 M23 M31 M32 M33 Q1 Q2 Q3 Q4", "    +NAN", "  90.000",
                       "    +NAN"}));
    EXPECT_EQ(Bits(conversion.State.RadB), Bits(90.0f));  // 89.9999987 in extended
}

// A right angle from atan2 stores as exactly 90 only when rounding to nearest.
#if defined(__x86_64__)
TEST(QuaternionToEuler, SetsItsOwnX87Mode) {
    const unsigned short callers = test::X87ControlWord();
    test::SetX87ControlWord(test::ForeignControlWord);
    const unsigned short foreign = test::X87ControlWord();  // as the unit reads it back
    TLoggedConversion conversion;
    conversion.Run("0.70711", "0", "0.70711", "0");
    const unsigned short after = test::X87ControlWord();
    test::SetX87ControlWord(callers);
    EXPECT_EQ(Bits(conversion.State.RadB), Bits(90.0f));
    EXPECT_EQ(after, foreign);
}

// Numbers in place of texts: the same verdict, record bits and reports.
TEST(QuaternionToEuler, NumbersTakeThePlaceOfTexts) {
    const struct {
        std::array<std::string_view, 4> Texts;
        std::array<TFieldReading, 4> Numbers;
    } rows[] = {
        {{"0.82236", "0.36042", "0.43968", "0.02226"}, {0.82236, 0.36042, 0.43968, 0.02226}},
        {{"0.70711", "0", "0.70711", "0"},             {0.70711, 0, 0.70711, 0}},  // gimbal lock
        {{"-1", "-0", "-0", "-0"},                     {-1, -0.0, -0.0, -0.0}},
        {{"1", "1", "1", "1"},                         {1, 1, 1, 1}},              // rejected
        {{"+INF", "0", "0", "0"},                      {INFINITY, 0, 0, 0}},       // rejected
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Texts[0] << ", " << row.Texts[1] << ", " << row.Texts[2] << ", "
                                        << row.Texts[3]);
        TRotationState fromTexts;
        TVerdict textVerdict;
        int textReports;
        {
            TLoggedConversion conversion;
            textVerdict = conversion.Run(row.Texts[0], row.Texts[1], row.Texts[2], row.Texts[3]);
            fromTexts = conversion.State;
            textReports = conversion.Log.ReportCount();
        }
        TLoggedConversion conversion;
        EXPECT_EQ(QuaternionToEuler(conversion, row.Numbers), textVerdict);
        for (std::size_t i = 0; i < test::AllFields.size(); ++i)
            EXPECT_EQ(Bits(conversion.State.*test::AllFields[i]), Bits(fromTexts.*test::AllFields[i]))
                << test::FieldNames[i];
        EXPECT_EQ(conversion.Log.ReportCount(), textReports);
        EXPECT_EQ(conversion.QuatText, TQuatTexts{});
        EXPECT_EQ(conversion.AngleText, TAngleTexts{});
    }
    TLoggedConversion nan;
    EXPECT_THROW(QuaternionToEuler(nan, {1, 0, std::nan(""), 0}), EInvalidOp);
}
#endif

TEST(QuaternionToEuler, LengthWindow) {
    ExpectConversions({
        {"0.9747", "",       "",  "",  {Accepted, "   0.000", "  -0.000", "   0.000"}},  // n = 0.95004
        {"0.9746", "",       "",  "",  {Rejected}},                                      // n = 0.94985
        {"",       "1.0246", "",  "",  {Accepted, "   0.000", "  -0.000", " 180.000"}},
        {"",       "1.0247", "",  "",  {Rejected}},                                      // n = 1.05001
        {"",       "",       "",  "",  {Rejected}},                                      // n = 0
        // Sums on a bound exactly, or beside it by less than a float ulp of it.
        {"1", "0.223606765270233154296875", "0.00012047588825225830078125", "0.0000033080577850341796875",
         {Accepted, "   0.003", "   0.013", "  25.209"}},  // n = NormHigh exactly
        {"0.974679410457611083984375", "0.00021637976169586181640625", "0.00000239908695220947265625",
         "0.00000201165676116943359375", {Accepted, "   0.000", "   0.000", "   0.025"}},  // n = NormLow exactly
        {"0.97467", "0.0042888", "0", "0", {Rejected}},  // n between NormLow and NormLow as a float
        {"abc",    "x",      "-", "+", {Rejected}},
        {"+INF",   "0",      "0", "0", {Rejected}},
        {"0",      "0",      "0", "-INF", {Rejected}},
        {"1",      "1",      "1", "1", {Rejected}},
        {"3e38",   "3e38",   "0", "0", {Rejected}},  // n is formed in extended: no overflow
    });
}

// Any accepted length, and q or -q, give the same angles.
TEST(QuaternionToEuler, ScaleInvariance) {
    ExpectConversions({
        {"0.49",      "0.49",      "0.49",      "0.49",      {Accepted, "  90.000", "  -0.000", "  90.000"}},
        {"0.8388072", "0.3676284", "0.4484736", "0.0227052", {Accepted, "  30.000", "  45.000", "  60.000"}},
        {"0.8059128", "0.3532116", "0.4308864", "0.0218148", {Accepted, "  30.000", "  45.000", "  60.000"}},
        {"-0.82236",  "-0.36042",  "-0.43968",  "-0.02226",  {Accepted, "  30.000", "  45.000", "  60.000"}},
    });
}

TEST(QuaternionToEuler, RejectedWritesOnlyTheComponents) {
    TLoggedConversion conversion;
    EXPECT_EQ(conversion.Run("1", "1", "1", "1"), TVerdict::Rejected);
    EXPECT_EQ(WrittenFields(conversion.State), "Q1 Q2 Q3 Q4");
    EXPECT_EQ(conversion.AngleText, (TAngleTexts{}));
}

TEST(QuaternionToEuler, NaNFaultsBeforeTheVerdict) {
    const char* rows[][4] = {{"+NAN", "0", "0", "0"}, {"1", "0", "0", "-NAN"}, {"+NAN", "+INF", "0", "0"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row[0] << ", " << row[1] << ", " << row[2] << ", " << row[3]);
        TLoggedConversion conversion;
        EXPECT_THROW(conversion.Run(row[0], row[1], row[2], row[3]), EInvalidOp);
        EXPECT_TRUE(conversion.Log.Events.empty());
        EXPECT_EQ(WrittenFields(conversion.State), "Q1 Q2 Q3 Q4");
    }
}

TEST(QuaternionToEuler, OverflowStopsTheGroupRead) {
    TLoggedConversion conversion;
    EXPECT_THROW(conversion.Run("0,5", "0.5", "1e39", "0,5"), EOverflow);
    EXPECT_TRUE(conversion.Log.Events.empty());
    EXPECT_EQ(WrittenFields(conversion.State), "Q1 Q2");
    EXPECT_EQ(conversion.QuatText, (TQuatTexts{"0.5", "0.5", "1e39", "0.5"}));
}

// The verdict comes before the matrix and the angles are computed, and every
// angle before the first text.
TEST(QuaternionToEuler, VerdictBeforeAnyAngle) {
    TConversion conversion{test::SentinelState(), {"a", "b", "c"}, {}, {}};
    const TRotationState& state = conversion.State;
    const TAngleTexts& angleText = conversion.AngleText;
    TEvents seen;
    QuaternionToEuler(
        conversion, {"0.82236", "0.36042", "0.43968", "0.02226"},
        [&](TVerdict) { seen.push_back("verdict: " + WrittenFields(state) + "|" + angleText[0]); },
        [&](std::string_view text) { seen.push_back(std::string(text) + ": " + WrittenFields(state)); });
    const std::string all = "RadA RadB RadC M11 M12 M13 M21 M22 M23 M31 M32 M33 Q1 Q2 Q3 Q4";
    EXPECT_EQ(seen, (TEvents{"verdict: Q1 Q2 Q3 Q4|a", "  30.000: " + all, "  45.000: " + all,
                             "  60.000: " + all}));
    EXPECT_EQ(angleText, (TAngleTexts{"  30.000", "  45.000", "  60.000"}));
}

}  // namespace
}  // namespace rotavix::internal
