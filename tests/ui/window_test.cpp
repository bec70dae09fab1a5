// The two conversions as a user runs them: typed texts, mouse clicks, the
// yellow marking, faults and the math-error boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modal_boxes.h"
#include "window_fixture.h"

namespace rotavix::internal::test {
namespace {

using Texts = std::vector<std::string>;

class ConversionTest : public WindowTest {
protected:
    // Starts from a rejected quaternion, so that any colour change shows,
    // types the texts and presses "-->" (forward) or "<--", closing the boxes
    // that open meanwhile.
    std::vector<TSeenBox> ConvertFromYellow(const Texts& angles, const Texts& quaternion, bool forward) {
        TypeQuaternion({"2", "0", "0", "0"});
        Click(*Form->Button2);
        TypeAngles(angles);
        TypeQuaternion(quaternion);
        return CloseBoxesDuring([&] { Click(forward ? *Form->Button1 : *Form->Button2); }, [&] { return Describe(); });
    }
};

TEST_F(WindowTest, FreshWindow) {
    EXPECT_EQ(Form->Caption(), "Velmora");
    EXPECT_EQ(WindowCaption(*Form), "Velmora");
    EXPECT_EQ(Describe(), "[][][] [][][][] WWWW");
    EXPECT_EQ(Form->EdtRz->Color(), clWindow);
    EXPECT_EQ(Focused(*Form), Form->EdtRz);

    const struct {
        TControl* Control;
        const char* Caption;
    } captions[] = {
        {Form->GroupBox1, "Euler angles"}, {Form->GroupBox2, "Quaternions"}, {Form->Button1, "-->"},
        {Form->Button2, "<--"},            {Form->Button3, "Exit"},          {Form->Label1, "Rz(A)"},
        {Form->Label2, "Ry(B)"},           {Form->Label3, "Rx(C)"},          {Form->Label4, "Q1"},
        {Form->Label7, "Q4"},              {Form->Label8, "Rotavix rotation converter"},
        {Form->Label9, "https://rotavix.example"},
    };
    for (const auto& row : captions) {
        SCOPED_TRACE(row.Caption);
        EXPECT_EQ(row.Control->Caption(), row.Caption);
        EXPECT_TRUE(IsShown(*row.Control));
    }
}

TEST_F(WindowTest, AnglesToQuaternion) {
    const struct {
        Texts Angles;
        Texts Quaternion;
    } rows[] = {
        {{"", "", ""}, {" 1.00000", " 0.00000", " 0.00000", " 0.00000"}},
        {{"1,5", "0", "0"}, {" 0.99991", " 0.00000", " 0.00000", " 0.01309"}},  // the comma stays in the field
        {{"30", "45", "60"}, {" 0.82236", " 0.36042", " 0.43968", " 0.02226"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Angles[0]);
        TypeAngles(row.Angles);
        Click(*Form->Button1);
        EXPECT_EQ(Angles(), row.Angles);
        EXPECT_EQ(Quaternion(), row.Quaternion);
        EXPECT_EQ(QuaternionColors(), "WWWW");
    }
}

TEST_F(WindowTest, QuaternionToAngles) {
    const struct {
        Texts Quaternion;
        Texts Angles;
        const char* Colors;
    } rows[] = {
        {{"0,82236", "0.36042", "0.43968", "0.02226"}, {"  30.000", "  45.000", "  60.000"}, "WWWW"},
        {{"", "", "", ""}, {"", "", ""}, "YYYY"},          // length 0: rejected
        {{"2", "0", "0", "0"}, {"", "", ""}, "YYYY"},      // length 4: rejected, not normalised
        {{"1.02", "0", "0", "0"}, {"   0.000", "  -0.000", "   0.000"}, "WWWW"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Quaternion[0]);
        TypeAngles({"7", "8", "9"});
        TypeQuaternion(row.Quaternion);
        Click(*Form->Button2);
        EXPECT_EQ(Quaternion(), row.Quaternion);
        EXPECT_EQ(Angles(), row.Angles);
        EXPECT_EQ(QuaternionColors(), row.Colors);
    }
}

// A field takes a pasted text of any length, and the conversion reads it
// whole: cut anywhere, these leading zeros would read as 0 instead of 30.
TEST_F(WindowTest, FieldsHaveNoLengthLimit) {
    const std::string angle = std::string(39'998, '0') + "30";
    Paste(*Form->EdtRz, angle);
    Type(*Form->EdtRy, "45");
    Type(*Form->EdtRx, "60");
    Click(*Form->Button1);
    EXPECT_EQ(Form->EdtRz->Text().size(), angle.size());  // not the texts: 40000 characters in a failure
    EXPECT_EQ(Quaternion(), (Texts{" 0.82236", " 0.36042", " 0.43968", " 0.02226"}));
}

// Yellow stays through "-->", which writes only texts; only an accepted "<--"
// clears it, and a later rejection empties the angles again.
TEST_F(WindowTest, RejectionThenAcceptance) {
    TypeAngles({"30", "45", "60"});
    TypeQuaternion({"2", "0", "0", "0"});
    Click(*Form->Button2);
    EXPECT_EQ(Describe(), "[][][] [2][0][0][0] YYYY");
    EXPECT_EQ(Background(*Form->EdtQ4), (TRgb{255, 255, 0}));

    TypeAngles({"30", "45", "60"});
    Click(*Form->Button1);
    EXPECT_EQ(Describe(), "[30][45][60] [ 0.82236][ 0.36042][ 0.43968][ 0.02226] YYYY");

    Click(*Form->Button2);
    EXPECT_EQ(Describe(), "[  30.000][  45.000][  60.000] [ 0.82236][ 0.36042][ 0.43968][ 0.02226] WWWW");
    EXPECT_EQ(Background(*Form->EdtQ4), (TRgb{255, 255, 255}));

    Type(*Form->EdtQ1, "0.5");
    Click(*Form->Button2);
    EXPECT_EQ(Describe(), "[][][] [0.5][ 0.36042][ 0.43968][ 0.02226] YYYY");
}

// A fault ends the handler: one exception box, nothing changed, and the
// window converts normally afterwards.
TEST_F(ConversionTest, FaultsChangeNothing) {
    const struct {
        const char* Name;
        Texts Angles;
        Texts Quaternion;
        bool Forward;  // "-->" or "<--"
        const char* Box;
        const char* Window;  // during the box and after it: as typed, still yellow
    } rows[] = {
        {"huge angle", {"5.2e17", "0", "0"}, {"2", "0", "0", "0"}, true, "Invalid floating point operation.",
         "[5.2e17][0][0] [2][0][0][0] YYYY"},
        {"float overflow", {"0", "1e39", "0"}, {"2", "0", "0", "0"}, true, "Floating point overflow.",
         "[0][1e39][0] [2][0][0][0] YYYY"},
        {"NaN component", {"1", "2", "3"}, {"+NAN", "0", "0", "0"}, false, "Invalid floating point operation.",
         "[1][2][3] [+NAN][0][0][0] YYYY"},
        {"NaN last", {"1", "2", "3"}, {"1", "0", "0", "+NAN"}, false, "Invalid floating point operation.",
         "[1][2][3] [1][0][0][+NAN] YYYY"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::vector<TSeenBox> boxes = ConvertFromYellow(row.Angles, row.Quaternion, row.Forward);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, row.Box);
        EXPECT_TRUE(boxes[0].ErrorIcon);
        EXPECT_EQ(boxes[0].Window, row.Window);
        EXPECT_EQ(Describe(), row.Window);

        TypeAngles({"30", "45", "60"});
        Click(*Form->Button1);
        EXPECT_EQ(Quaternion(), (Texts{" 0.82236", " 0.36042", " 0.43968", " 0.02226"}));
    }
}

// A domain error of sqrt or atan2 shows one box per report, in order, while
// the fields still show what they showed before; then the conversion ends.
TEST_F(ConversionTest, MathErrorBoxes) {
#ifdef _WIN32
    const std::string caption = "rotavix-ui-tests.exe";  // this program's file name
#else
    const std::string caption = "rotavix-ui-tests";
#endif
    const struct {
        const char* Name;
        Texts Angles;
        Texts Quaternion;
        bool Forward;
        Texts Boxes;
        const char* During;
        const char* After;
    } rows[] = {
        {"negative radicand", {"-150", "-30", "90"}, {"a", "b", "c", "d"}, true, {"sqrt: DOMAIN error"},
         "[-150][-30][90] [a][b][c][d] YYYY",
         "[-150][-30][90] [ 0.35355][    +NAN][-0.70711][-0.61237] YYYY"},
        {"gimbal lock", {"1", "2", "3"}, {"0.70711", "0", "0.70711", "0"}, false,
         {"atan2: DOMAIN error", "atan2: DOMAIN error"},  // A, then C
         "[1][2][3] [0.70711][0][0.70711][0] WWWW",       // colours already back
         "[    +NAN][  90.000][    +NAN] [0.70711][0][0.70711][0] WWWW"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::vector<TSeenBox> boxes = ConvertFromYellow(row.Angles, row.Quaternion, row.Forward);
        ASSERT_EQ(boxes.size(), row.Boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(boxes[i].Text, row.Boxes[i]);
            EXPECT_EQ(boxes[i].Caption, caption);
            EXPECT_TRUE(boxes[i].ErrorIcon);
            EXPECT_TRUE(boxes[i].OkOnly);
            EXPECT_TRUE(boxes[i].ApplicationModal);
            EXPECT_EQ(boxes[i].Window, row.During);
        }
        EXPECT_EQ(Describe(), row.After);
    }
}

}  // namespace
}  // namespace rotavix::internal::test
