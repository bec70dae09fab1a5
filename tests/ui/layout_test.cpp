// The layout on this screen. Stored positions are device pixels of a 120 dpi
// screen: on 96 dpi the font and the layout shrink with the font's line height
// (12 against 15 pixels for the sans-serif face), on 120 dpi they are used as
// they are and Qt's logical pixels are the device pixels divided by 1.25.
// This suite runs on both: plain offscreen (96) and with QT_SCALE_FACTOR=1.25.
#include <gtest/gtest.h>

#include <QRect>
#include <QScrollArea>
#include <QScrollBar>

#include <string>

#include "platform/pixels.h"
#include "window_fixture.h"

namespace rotavix::test {
namespace {

using Layout = WindowTest;

struct TBounds {
    int Left, Top, Width, Height;
    bool operator==(const TBounds&) const = default;
};

void PrintTo(const TBounds& b, std::ostream* out) {
    *out << "{" << b.Left << ", " << b.Top << ", " << b.Width << ", " << b.Height << "}";
}

TBounds BoundsOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// Device pixels at 96 dpi (also Qt's pixels there), device pixels at 120 dpi,
// and Qt's pixels at 120 dpi. Labels take the width of their text.
const struct {
    const char* Name;
    TBounds At96, At120, Logical120;
} Controls[] = {
    {"Label8",    {32, 200, 131, 12},  {40, 250, 164, 15},  {32, 200, 131, 12}},
    {"Label9",    {32, 180, 117, 12},  {40, 225, 146, 15},  {32, 180, 117, 12}},
    {"GroupBox1", {24, 24, 161, 137},  {30, 30, 201, 171},  {24, 24, 161, 137}},
    {"Label1",    {8, 20, 27, 12},     {10, 25, 34, 15},    {8, 20, 27, 12}},
    {"Label3",    {8, 76, 28, 12},     {10, 95, 35, 15},    {8, 76, 28, 12}},
    {"EdtRz",     {48, 16, 97, 19},    {60, 20, 121, 24},   {48, 16, 97, 19}},
    {"EdtRy",     {48, 44, 97, 19},    {60, 55, 121, 24},   {48, 44, 97, 19}},
    {"EdtRx",     {48, 72, 97, 19},    {60, 90, 121, 24},   {48, 72, 97, 19}},
    {"Button1",   {200, 52, 60, 20},   {250, 65, 75, 25},   {200, 52, 60, 20}},
    {"GroupBox2", {284, 24, 161, 137}, {355, 30, 201, 171}, {284, 24, 161, 137}},
    {"Label4",    {16, 24, 15, 12},    {20, 30, 18, 15},    {16, 24, 14, 12}},
    {"Label7",    {16, 96, 15, 12},    {20, 120, 18, 15},   {16, 96, 14, 12}},
    {"EdtQ1",     {48, 20, 97, 19},    {60, 25, 121, 24},   {48, 20, 97, 19}},
    {"EdtQ4",     {48, 92, 97, 19},    {60, 115, 121, 24},  {48, 92, 97, 19}},
    {"Button2",   {200, 80, 60, 20},   {250, 100, 75, 25},  {200, 80, 60, 20}},
    {"Button3",   {384, 172, 60, 20},  {480, 215, 75, 25},  {384, 172, 60, 20}},
};

bool At120() {
    const TScreenPixels screen = ScreenPixels();
    EXPECT_TRUE(screen.PixelsPerInch == 96 || screen.PixelsPerInch == 120) << screen.PixelsPerInch;
    return screen.PixelsPerInch == 120;
}

TEST_F(Layout, ControlsOnThisScreen) {
    const bool at120 = At120();
    EXPECT_EQ(Form->Font().Height, at120 ? -13 : -10);
    for (const auto& row : Controls) {
        SCOPED_TRACE(row.Name);
        const TControl* control = Form->FindControl(row.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ((TBounds{control->Left(), control->Top(), control->Width(), control->Height()}),
                  at120 ? row.At120 : row.At96);
        EXPECT_EQ(BoundsOf(control->Widget()->geometry()), at120 ? row.Logical120 : row.At96);
    }
}

// The outer frame keeps its stored place and size on every screen: 303, 173,
// 612 x 352 device pixels.
TEST_F(Layout, WindowFrame) {
    EXPECT_EQ(BoundsOf(Form->Window()->frameGeometry()),
              At120() ? (TBounds{242, 138, 490, 282}) : (TBounds{303, 173, 612, 352}));
}

// Resizing moves nothing; a client area smaller than the controls scrolls.
TEST_F(Layout, ResizingMovesNothing) {
    QScrollArea* window = Form->Window();
    const auto place = [&](const TControl* control) { return BoundsOf(control->Widget()->geometry()); };
    const TBounds button3 = place(Form->Button3);
    const TBounds edtQ4 = place(Form->EdtQ4);
    const struct {
        int Width, Height;
        bool Scrolls;
    } rows[] = {{200, 120, true}, {1000, 700, false}, {300, 500, true}, {600, 400, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Width) + "x" + std::to_string(row.Height));
        window->resize(row.Width, row.Height);
        QTest::qWait(1);
        EXPECT_EQ(window->horizontalScrollBar()->isVisible() || window->verticalScrollBar()->isVisible(), row.Scrolls);
        EXPECT_EQ(place(Form->Button3), button3);
        EXPECT_EQ(place(Form->EdtQ4), edtQ4);
    }
}

}  // namespace
}  // namespace rotavix::test
