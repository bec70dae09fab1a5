// The page's layout comes from the form's resource as the window lays it out:
// at 96 dpi with DejaVu Sans (line heights 12 and 15) the bounds are the
// window's own there, and the tab order is the window's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "forms/form1_resource.h"
#include "web/font_metrics.h"
#include "web/form_layout.h"

namespace rotavix::internal {
namespace {

// The macro must be a string literal, since the error message joins it to its text. A missing file
// gives an empty string, which has no metrics (see NoFont), so a wrong path ends in the exception
// and not in odd bounds.
TFontMetrics DejaVuSans() {
    std::ifstream file(ROTAVIX_WEB_FONT, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto metrics = ReadFontMetrics(font);
    if (!metrics) throw std::runtime_error("no font metrics in " ROTAVIX_WEB_FONT);
    return *metrics;
}

TEST(FontMetrics, LineHeights) {
    // These two heights carry the layout tests: the 13-pixel font goes with 120 dpi and the
    // 10-pixel one with 96. Their ratio, 12 / 15 = 0.8, turns EdtQ1's left of 60 at 120 dpi into
    // 48.
    const TFontMetrics metrics = DejaVuSans();
    EXPECT_EQ(LineHeight(metrics, 13), 15);
    EXPECT_EQ(LineHeight(metrics, 10), 12);
}

TEST(FontMetrics, NoFont) {
    // The last string gives its length because the literal starts with a zero byte and would
    // otherwise be empty.
    for (const std::string& bytes : {std::string(), std::string(12, '\0'), std::string("\0\1\0\0\0\x7f", 6) + std::string(6, '\0')}) {
        EXPECT_FALSE(ReadFontMetrics(bytes).has_value());
    }
}

// The pointer goes into layout.Controls, so it holds only while the layout lives. An unknown name
// gives null.
const TControlLayout* Find(const TFormLayout& layout, const std::string& name) {
    for (const TControlLayout& control : layout.Controls)
        if (control.Name == name) return &control;
    return nullptr;
}

TEST(FormLayout, WindowBoundsAt96And120Dpi) {
    const struct {
        const char* Name;
        int Dpi, Left, Top, Width, Height;
    } rows[] = {
        {"GroupBox1", 96, 24, 24, 161, 137},  {"EdtRz", 96, 48, 16, 97, 19},   {"EdtRx", 96, 48, 72, 97, 19},
        {"Button1", 96, 200, 52, 60, 20},     {"GroupBox2", 96, 284, 24, 161, 137}, {"EdtQ4", 96, 48, 92, 97, 19},
        {"Button3", 96, 384, 172, 60, 20},    {"Label9", 96, 32, 180, 95, 13},  {"EdtQ1", 120, 60, 25, 121, 24},
        {"Button3", 120, 480, 215, 75, 25},
    };
    const TFontMetrics font = DejaVuSans();
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Name) + " at " + std::to_string(row.Dpi));
        const TFormLayout layout = LayOutForm(Form1Resource, row.Dpi, font);
        // 13 pixels scaled from 120 to 96 dpi are 10.4, and the expected font has the whole 10.
        EXPECT_EQ(layout.FontPixels, row.Dpi == 96 ? 10 : 13);
        // The form's own width is expected to be the same at both resolutions; only what is inside
        // it scales.
        EXPECT_EQ(layout.Width, 612);
        const TControlLayout* control = Find(layout, row.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Left, row.Left);
        EXPECT_EQ(control->Top, row.Top);
        EXPECT_EQ(control->Width, row.Width);
        EXPECT_EQ(control->Height, row.Height);
    }
}

TEST(FormLayout, TabOrderAndScript) {
    const TFormLayout layout = LayOutForm(Form1Resource, 96, DejaVuSans());
    // One flat list runs across both group boxes. Labels and the boxes themselves are not in it.
    EXPECT_EQ(layout.TabOrder, (std::vector<std::string>{"EdtRz", "EdtRy", "EdtRx", "Button1", "EdtQ1", "EdtQ2",
                                                          "EdtQ3", "EdtQ4", "Button2", "Button3"}));
    const std::string script = FormLayoutScript(layout);
    // The script is searched as plain text, so a change of spacing, field order or quoting in
    // FormLayoutScript fails here even if the script still means the same.
    EXPECT_NE(script.find("caption: \"Velmora\""), std::string::npos);
    EXPECT_NE(script.find("{name: \"EdtRz\", className: \"TEdit\", parent: \"GroupBox1\", left: 48, top: 16, "
                          "width: 97, height: 19, caption: \"\", onClick: \"\"}"),
              std::string::npos);
    EXPECT_NE(script.find("caption: \"-->\", onClick: \"Button1Click\""), std::string::npos);
}

// Captions become string literals of the script, whatever they hold.
TEST(FormLayout, CaptionsQuoted) {
    // The caption holds a quote, a backslash and a line feed, each of which would end or change a
    // literal if written as it is.
    const TControlResource controls[] = {{"Label1", "TLabel", "", 1, 2, 3, 4, "a\"b\\c\n", NoTabOrder, ""}};
    TFormResource form = Form1Resource;
    form.Caption = "\"quoted\"";
    form.Controls = controls;
    const std::string script = FormLayoutScript(LayOutForm(form, 120, DejaVuSans()));
    EXPECT_NE(script.find("caption: \"\\\"quoted\\\"\","), std::string::npos) << script;
    EXPECT_NE(script.find("caption: \"a\\\"b\\\\c\\u000a\""), std::string::npos) << script;
}

}  // namespace
}  // namespace rotavix::internal
