// Euler angles to quaternion: results, reports and their order, and what the
// record holds when a fault leaves the conversion.

#include <gtest/gtest.h>

#include <cmath>

#include "base/exceptions.h"
#include "rotation/euler_to_quaternion.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

using test::Bits;
using test::TEventLog;
using test::WrittenFields;
using TEvents = std::vector<std::string>;

// One conversion record, starting from sentinels, and what it reported.
struct TLoggedConversion : TConversion {
    TEventLog Log;

    TLoggedConversion() { State = test::SentinelState(); }
    void Run(std::string_view a, std::string_view b, std::string_view c) {
        EulerToQuaternion(*this, {a, b, c}, [this](std::string_view text) { Log.Add(text); });
    }
};

struct TRow {
    const char *a, *b, *c;
    TEvents events;  // reports and component texts, in the order they occur
};

void ExpectConversions(std::initializer_list<TRow> rows) {
    for (const TRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << ", " << row.b << ", " << row.c);
        TLoggedConversion conversion;
        conversion.Run(row.a, row.b, row.c);
        EXPECT_EQ(conversion.Log.Events, row.events);
    }
}

TEST(EulerToQuaternion, Examples) {
    ExpectConversions({
        {"0",   "0",  "0",   {" 1.00000", " 0.00000", " 0.00000", " 0.00000"}},
        {"",    "",   "",    {" 1.00000", " 0.00000", " 0.00000", " 0.00000"}},
        {"90",  "0",  "0",   {" 0.70711", " 0.00000", " 0.00000", " 0.70711"}},
        {"-90", "0",  "0",   {" 0.70711", " 0.00000", " 0.00000", "-0.70711"}},
        {"0",   "90", "0",   {" 0.70711", " 0.00000", " 0.70711", " 0.00000"}},
        {"0",   "-90", "0",  {" 0.70711", " 0.00000", "-0.70711", " 0.00000"}},
        {"0",   "0",  "90",  {" 0.70711", " 0.70711", " 0.00000", " 0.00000"}},
        {"30",  "45", "60",  {" 0.82236", " 0.36042", " 0.43968", " 0.02226"}},
        {"10",  "20", "30",  {" 0.95155", " 0.23930", " 0.18931", " 0.03813"}},
        {"-90", "45", "-30", {" 0.70106", " 0.09230", " 0.43046", "-0.56099"}},
        {"90",  "90", "90",  {" 0.70711", " 0.00000", " 0.70711", " 0.00000"}},
        {"0000000000000000090", "0", "0,000000000000001", {" 0.70711", " 0.00000", " 0.00000", " 0.70711"}},
    });
}

// DegToRad is just below pi/180, so 180 degrees is just below pi: the signs of
// the half turns depend on it.
TEST(EulerToQuaternion, HalfTurnSigns) {
    ExpectConversions({
        {"180",  "0",   "0",   {" 0.00000", " 0.00000", " 0.00000", " 1.00000"}},
        {"-180", "0",   "0",   {" 0.00000", " 0.00000", " 0.00000", "-1.00000"}},
        {"0",    "180", "0",   {" 0.00000", " 0.00000", " 1.00000", " 0.00000"}},
        {"0",    "0",   "180", {" 0.00000", " 1.00000", " 0.00000", " 0.00000"}},
    });
    TLoggedConversion conversion;
    conversion.Run("180", "0", "0");
    EXPECT_EQ(Bits(conversion.State.RadA), Bits(0x1.921fb4p1f));  // 3.1415925, not 3.1415927
}

TEST(EulerToQuaternion, DecimalComma) {
    TLoggedConversion conversion;
    const std::string field = "1,5";
    conversion.Run(field, "0", "0,0");
    EXPECT_EQ(conversion.Log.Events, (TEvents{" 0.99991", " 0.00000", " 0.00000", " 0.01309"}));
    EXPECT_EQ(field, "1,5");
    EXPECT_EQ(Bits(conversion.State.DegA), Bits(1.5f));
}

// A truly zero component can get a radicand just below zero from float
// rounding: it is reported before any text and the component is a NaN.
TEST(EulerToQuaternion, NegativeRadicandReportsThenNaN) {
    ExpectConversions({
        {"-150", "-30",  "90",  {"sqrt: DOMAIN error", " 0.35355", "    +NAN", "-0.70711", "-0.61237"}},
        {"-180", "-180", "-90", {"sqrt: DOMAIN error", " 0.70711", " 0.70711", "    +NAN", " 0.00000"}},
    });
}

// |RadA| reaches 2^53 from this float on: sin and cos give NaNs and the first
// sign test faults.
TEST(EulerToQuaternion, HugeAngleBoundary) {
    const char* converting[] = {"5.1e17", "516074474194337792", "-5.1e17"};
    const char* faulting[] = {"5.2e17", "516074508554076160", "-5.2e17", "+INF", "-INF", "+NAN", "-3e38"};
    for (int field = 0; field < 3; ++field) {
        for (const char* text : converting) {
            SCOPED_TRACE(testing::Message() << "field " << field << ": " << text);
            TLoggedConversion conversion;
            std::array<std::string_view, 3> angles{"0", "0", "0"};
            angles[field] = text;
            conversion.Run(angles[0], angles[1], angles[2]);
            EXPECT_EQ(conversion.Log.Events.size(), 4u);
        }
        for (const char* text : faulting) {
            SCOPED_TRACE(testing::Message() << "field " << field << ": " << text);
            TLoggedConversion conversion;
            std::array<std::string_view, 3> angles{"0", "0", "0"};
            angles[field] = text;
            EXPECT_THROW(conversion.Run(angles[0], angles[1], angles[2]), EInvalidOp);
            EXPECT_TRUE(conversion.Log.Events.empty());
        }
    }
}

// The sweep's count of negative radicands shifts with any change of precision
// or rounding, so it holds only if the conversion sets the x87 mode itself;
// afterwards, and after a fault, the caller's own mode is back. (The software
// backend does not use the x87 unit at all.)
#if defined(__x86_64__)
TEST(EulerToQuaternion, SetsItsOwnX87Mode) {
    const unsigned short callers = test::X87ControlWord();
    test::SetX87ControlWord(test::ForeignControlWord);
    const unsigned short foreign = test::X87ControlWord();  // as the unit reads it back
    ExpectConversions({
        {"30",   "45",  "60", {" 0.82236", " 0.36042", " 0.43968", " 0.02226"}},
        {"-150", "-30", "90", {"sqrt: DOMAIN error", " 0.35355", "    +NAN", "-0.70711", "-0.61237"}},
        {"180",  "0",   "0",  {" 0.00000", " 0.00000", " 0.00000", " 1.00000"}},
    });
    const unsigned short after = test::X87ControlWord();
    TLoggedConversion faulting;
    EXPECT_THROW(faulting.Run("1e39", "0", "0"), EOverflow);
    const unsigned short afterFault = test::X87ControlWord();
    test::SetX87ControlWord(callers);
    EXPECT_EQ(after, foreign);
    EXPECT_EQ(afterFault, foreign);
}
#endif

// The numeric entry stores each double by the rule a text's value is stored
// by: the same record, bit for bit, and the same reports as the texts that
// read as those doubles; no text buffer is touched.
TEST(EulerToQuaternion, NumbersTakeThePlaceOfTexts) {
    const struct {
        std::array<std::string_view, 3> Texts;
        std::array<TFieldReading, 3> Numbers;
    } rows[] = {
        {{"30", "45", "60"},                {30, 45, 60}},
        {{"-150", "-30", "90"},             {-150, -30, 90}},  // a negative radicand
        {{"0.1", "1e-40", "-0"},            {0.1, 1e-40, -0.0}},
        {{"5.1e17", "1,5", "1e-45"},        {5.1e17, 1.5, 1e-45}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Texts[0] << ", " << row.Texts[1] << ", " << row.Texts[2]);
        TRotationState fromTexts;
        TEvents textReports;
        {
            TLoggedConversion conversion;
            conversion.Run(row.Texts[0], row.Texts[1], row.Texts[2]);
            fromTexts = conversion.State;
            textReports = conversion.Log.Events;
            textReports.resize(static_cast<std::size_t>(conversion.Log.ReportCount()));  // reports come first
        }
        TLoggedConversion conversion;
        EulerToQuaternion(conversion, row.Numbers);
        for (std::size_t i = 0; i < test::AllFields.size(); ++i)
            EXPECT_EQ(Bits(conversion.State.*test::AllFields[i]), Bits(fromTexts.*test::AllFields[i]))
                << test::FieldNames[i];
        EXPECT_EQ(conversion.Log.Events, textReports);
        EXPECT_EQ(conversion.AngleText, TAngleTexts{});
        EXPECT_EQ(conversion.QuatText, TQuatTexts{});
    }
    // Faults as from texts: an overflowing store or a reading's overflow
    // stops the group at its field, a NaN the sign test.
    TLoggedConversion overflow;
    EXPECT_THROW(EulerToQuaternion(overflow, {10, 3.4028235677973366e38, 20}), EOverflow);
    EXPECT_EQ(WrittenFields(overflow.State), "DegA");
    TLoggedConversion readOverflow;
    EXPECT_THROW(EulerToQuaternion(readOverflow, {10, 20, TFieldReading(0, TFieldFault::Overflow, 6)}), EOverflow);
    EXPECT_EQ(WrittenFields(readOverflow.State), "DegA DegB");
    TLoggedConversion nan;
    EXPECT_THROW(EulerToQuaternion(nan, {10, std::nan(""), 20}), EInvalidOp);
}

TEST(EulerToQuaternion, InvalidOpRecordState) {
    TLoggedConversion conversion;
    EXPECT_THROW(conversion.Run("10", "+NAN", "20"), EInvalidOp);
    const TRotationState& s = conversion.State;
    EXPECT_EQ(WrittenFields(s), "DegA DegB DegC RadA RadB RadC SignW SignX M11 M12 M13 M21 M22 M23 M31 M32 M33");
    EXPECT_EQ(Bits(s.SignW), Bits(1.0f));
    EXPECT_EQ(Bits(s.SignX), Bits(-1.0f));
    EXPECT_TRUE(std::isnan(s.DegB) && std::isnan(s.M31));
    EXPECT_TRUE(conversion.Log.Events.empty());
}

TEST(EulerToQuaternion, OverflowStopsTheGroupRead) {
    struct Row {
        const char *a, *b, *c;
        const char* written;
    };
    const Row rows[] = {
        {"1e39",   "2",      "3",      ""},
        {"2e4932", "2",      "3",      ""},
        {"1",      "-1e39",  "3",      "DegA"},
        {"1",      "2e4932", "1e39",   "DegA"},
        {"1",      "2",      "3.5e38", "DegA DegB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << ", " << row.b << ", " << row.c);
        TLoggedConversion conversion;
        EXPECT_THROW(conversion.Run(row.a, row.b, row.c), EOverflow);
        EXPECT_EQ(WrittenFields(conversion.State), row.written);
        EXPECT_TRUE(conversion.Log.Events.empty());
    }
}

// All three texts are copied, then all folded, before the first is converted.
TEST(EulerToQuaternion, ReadsInThreePasses) {
    TLoggedConversion conversion;
    EXPECT_THROW(conversion.Run("1,5", "1e39", "2,5,0"), EOverflow);
    EXPECT_EQ(conversion.AngleText, (TAngleTexts{"1.5", "1e39", "2.5,0"}));
    EXPECT_EQ(Bits(conversion.State.DegA), Bits(1.5f));
}

TEST(EulerToQuaternion, WritesEveryFieldInOrder) {
    TLoggedConversion conversion;
    conversion.Run("30", "45", "60");
    const TRotationState& s = conversion.State;
    EXPECT_EQ(WrittenFields(s), "DegA DegB DegC RadA RadB RadC SignW SignX SignY SignZ M11 M12 M13 M21 M22 M23 M31 "
                                "M32 M33 Q1 Q2 Q3 Q4");
    EXPECT_EQ(Bits(s.RadA), Bits(0.52359876f));
    EXPECT_EQ(conversion.QuatText, (TQuatTexts{" 0.82236", " 0.36042", " 0.43968", " 0.02226"}));
}

// All four components are computed before the first text; each text is
// formatted into its buffer just before it is handed over.
TEST(EulerToQuaternion, HandsOverEachTextBeforeFormattingTheNext) {
    TConversion conversion{test::SentinelState(), {}, {"q1", "q2", "q3", "q4"}, {}};
    const TRotationState& state = conversion.State;
    const TQuatTexts& quatText = conversion.QuatText;
    TEvents seen;
    EulerToQuaternion(conversion, {"90", "0", "0"}, [&](std::string_view text) {
        EXPECT_NE(Bits(state.Q4), Bits(test::SentinelOf(22))) << "Q4 not computed before the first text";
        seen.push_back(std::string(text) + "|" + quatText[0] + "|" + quatText[1] + "|" + quatText[2] + "|" +
                       quatText[3]);
    });
    EXPECT_EQ(seen, (TEvents{" 0.70711| 0.70711|q2|q3|q4", " 0.00000| 0.70711| 0.00000|q3|q4",
                             " 0.00000| 0.70711| 0.00000| 0.00000|q4",
                             " 0.70711| 0.70711| 0.00000| 0.00000| 0.70711"}));
}

}  // namespace
}  // namespace rotavix::internal
