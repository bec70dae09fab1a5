// The layout on this screen. Stored positions are device pixels of a 120 dpi
// screen: on 96 and 144 dpi the font takes the same size in inches and the
// layout follows the font's line height (for the sans-serif face, 12 pixels
// at 96 dpi and 19 at 144 against 15 for the stored 13-pixel font); on 120
// dpi they are used as they are. Qt scales by whole numbers only, so on all
// three its pixels are the device pixels. Forced to a fractional scale (QT_SCALE_FACTOR=1.25
// on a 96 dpi screen) Qt's pixels are the device pixels divided by 1.25.
// This suite runs on each of these screens.
#include <gtest/gtest.h>

#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QtGlobal>

#include <string>

#include "platform/qt/native.h"
#include "platform/qt/pixels.h"
#include "tests/ui/layout_bounds.h"
#include "tests/ui/window_fixture.h"

namespace rotavix::internal::test {
namespace {

using Layout = WindowTest;

TBounds BoundsOf(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

// Device pixels at 96, 120 and 144 dpi (also Qt's pixels there); device and
// Qt's pixels with Qt's scale forced to 1.25. Labels take the width and
// height of their text, which Qt lays out a little differently at a scale.
const struct {
    const char* Name;
    TBounds At96, At120, At144, Scaled, ScaledQt;
} Controls[] = {
    {"Label8",    {32, 200, 131, 12},  {40, 250, 171, 16},  {51, 317, 210, 19},  {40, 250, 164, 15},  {32, 200, 131, 12}},
    {"Label9",    {32, 180, 117, 12},  {40, 225, 152, 16},  {51, 285, 187, 19},  {40, 225, 146, 15},  {32, 180, 117, 12}},
    {"GroupBox1", {24, 24, 161, 137},  {30, 30, 201, 171},  {38, 38, 255, 217},  {30, 30, 201, 171},  {24, 24, 161, 137}},
    {"Label1",    {8, 20, 27, 12},     {10, 25, 35, 16},    {13, 32, 43, 19},    {10, 25, 34, 15},    {8, 20, 27, 12}},
    {"Label3",    {8, 76, 28, 12},     {10, 95, 36, 16},    {13, 120, 45, 19},   {10, 95, 35, 15},    {8, 76, 28, 12}},
    {"EdtRz",     {48, 16, 97, 19},    {60, 20, 121, 24},   {76, 25, 153, 31},   {60, 20, 121, 24},   {48, 16, 97, 19}},
    {"EdtRy",     {48, 44, 97, 19},    {60, 55, 121, 24},   {76, 70, 153, 30},   {60, 55, 121, 24},   {48, 44, 97, 19}},
    {"EdtRx",     {48, 72, 97, 19},    {60, 90, 121, 24},   {76, 114, 153, 30},  {60, 90, 121, 24},   {48, 72, 97, 19}},
    {"Button1",   {200, 52, 60, 20},   {250, 65, 75, 25},   {317, 82, 95, 32},   {250, 65, 75, 25},   {200, 52, 60, 20}},
    {"GroupBox2", {284, 24, 161, 137}, {355, 30, 201, 171}, {450, 38, 254, 217}, {355, 30, 201, 171}, {284, 24, 161, 137}},
    {"Label4",    {16, 24, 15, 12},    {20, 30, 19, 16},    {25, 38, 23, 19},    {20, 30, 18, 15},    {16, 24, 14, 12}},
    {"Label7",    {16, 96, 15, 12},    {20, 120, 19, 16},   {25, 152, 23, 19},   {20, 120, 18, 15},   {16, 96, 14, 12}},
    {"EdtQ1",     {48, 20, 97, 19},    {60, 25, 121, 24},   {76, 32, 153, 30},   {60, 25, 121, 24},   {48, 20, 97, 19}},
    {"EdtQ4",     {48, 92, 97, 19},    {60, 115, 121, 24},  {76, 146, 153, 30},  {60, 115, 121, 24},  {48, 92, 97, 19}},
    {"Button2",   {200, 80, 60, 20},   {250, 100, 75, 25},  {317, 127, 95, 31},  {250, 100, 75, 25},  {200, 80, 60, 20}},
    {"Button3",   {384, 172, 60, 20},  {480, 215, 75, 25},  {608, 272, 95, 32},  {480, 215, 75, 25},  {384, 172, 60, 20}},
};

enum class TScreen { At96, At120, At144, Scaled };

// Qt's scale is fractional only where QT_SCALE_FACTOR forces it.
TScreen ThisScreen() {
    const TScreenPixels screen = ScreenPixels();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        EXPECT_EQ(screen.DevicePixelRatio, 1.25);
        EXPECT_EQ(screen.PixelsPerInch, 120);
        return TScreen::Scaled;
    }
    EXPECT_EQ(screen.DevicePixelRatio, 1.0) << "Qt scales by a fraction";
    EXPECT_TRUE(screen.PixelsPerInch == 96 || screen.PixelsPerInch == 120 || screen.PixelsPerInch == 144)
        << screen.PixelsPerInch;
    return screen.PixelsPerInch == 96 ? TScreen::At96 : screen.PixelsPerInch == 120 ? TScreen::At120 : TScreen::At144;
}

TEST_F(Layout, ControlsOnThisScreen) {
    const TScreen screen = ThisScreen();
    const int fontHeight[] = {-10, -13, -16, -13};
    EXPECT_EQ(Form->Font().Height, fontHeight[static_cast<int>(screen)]);
    for (const auto& row : Controls) {
        SCOPED_TRACE(row.Name);
        const TControl* control = Form->FindControl(row.Name);
        ASSERT_NE(control, nullptr);
        const TBounds device[] = {row.At96, row.At120, row.At144, row.Scaled};
        const TBounds qt[] = {row.At96, row.At120, row.At144, row.ScaledQt};
        EXPECT_EQ((TBounds{control->Left(), control->Top(), control->Width(), control->Height()}),
                  device[static_cast<int>(screen)]);
        EXPECT_EQ(BoundsOf(WidgetOf(*control)->geometry()), qt[static_cast<int>(screen)]);
    }
}

// The outer frame keeps its stored place and size on every screen: 303, 173,
// 612 x 352 device pixels.
TEST_F(Layout, WindowFrame) {
    EXPECT_EQ(BoundsOf(WindowOf(*Form)->frameGeometry()),
              ThisScreen() == TScreen::Scaled ? (TBounds{242, 138, 490, 282}) : (TBounds{303, 173, 612, 352}));
}

// Resizing moves nothing; a client area smaller than the controls scrolls
// (at 144 dpi they reach 703 x 336 Qt pixels, 555 x 266 at most elsewhere).
TEST_F(Layout, ResizingMovesNothing) {
    const bool at144 = ThisScreen() == TScreen::At144;
    QScrollArea* window = WindowOf(*Form);
    const auto place = [&](const TControl* control) { return BoundsOf(WidgetOf(*control)->geometry()); };
    const TBounds button3 = place(Form->Button3);
    const TBounds edtQ4 = place(Form->EdtQ4);
    const struct {
        int Width, Height;
        bool Scrolls;
    } rows[] = {{200, 120, true}, {1000, 700, false}, {300, 500, true}, {600, 400, at144}};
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
}  // namespace rotavix::internal::test
