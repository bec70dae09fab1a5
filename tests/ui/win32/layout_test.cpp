// The layout on this screen, on the Win32 layer. Stored positions are device
// pixels of a 120 dpi screen: on 96 and 144 dpi the font keeps its size in
// inches and the layout follows the font's line height as Windows draws the
// dialog face (Tahoma: 12 pixels at 96 dpi and 19 at 144 against 16 for the
// stored 13-pixel font, so 30 becomes 23 and 36); on 120 dpi it is used as it
// is. The process is aware of the screen's resolution, so the device pixels
// are Windows' pixels. This suite runs on each of these screens.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/win32/dpi.h"
#include "platform/win32/native.h"
#include "tests/ui/layout_bounds.h"
#include "tests/ui/window_fixture.h"
#include "tests/win32/message_pump.h"

namespace rotavix::internal::test {
namespace {

using Layout = WindowTest;

// Where the control's window is, in its parent's client.
TBounds Placed(const TControl& control) {
    RECT bounds;
    GetWindowRect(WindowOf(control), &bounds);
    MapWindowPoints(HWND_DESKTOP, GetParent(WindowOf(control)), reinterpret_cast<POINT*>(&bounds), 2);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// Device pixels at 96, 120 and 144 dpi. Labels take the width and height of
// their text.
const struct {
    const char* Name;
    TBounds At96, At120, At144;
} Controls[] = {
    {"Label8",    {30, 188, 121, 12},  {40, 250, 154, 16},  {48, 297, 195, 19}},
    {"Label9",    {30, 169, 107, 12},  {40, 225, 138, 16},  {48, 267, 173, 19}},
    {"GroupBox1", {23, 23, 150, 128},  {30, 30, 201, 171},  {36, 36, 238, 203}},
    {"Label1",    {8, 19, 27, 12},     {10, 25, 33, 16},    {12, 30, 39, 19}},
    {"Label3",    {8, 71, 26, 12},     {10, 95, 32, 16},    {12, 113, 40, 19}},
    {"EdtRz",     {45, 15, 91, 18},    {60, 20, 121, 24},   {71, 24, 144, 28}},
    {"EdtRy",     {45, 41, 91, 18},    {60, 55, 121, 24},   {71, 65, 144, 29}},
    {"EdtRx",     {45, 68, 91, 18},    {60, 90, 121, 24},   {71, 107, 144, 28}},
    {"Button1",   {188, 49, 56, 19},   {250, 65, 75, 25},   {297, 77, 89, 30}},
    {"GroupBox2", {266, 23, 151, 128}, {355, 30, 201, 171}, {422, 36, 238, 203}},
    {"Label4",    {15, 23, 12, 12},    {20, 30, 17, 16},    {24, 36, 21, 19}},
    {"Label7",    {15, 90, 12, 12},    {20, 120, 17, 16},   {24, 143, 21, 19}},
    {"EdtQ1",     {45, 19, 91, 18},    {60, 25, 121, 24},   {71, 30, 144, 28}},
    {"EdtQ4",     {45, 86, 91, 18},    {60, 115, 121, 24},  {71, 137, 144, 28}},
    {"Button2",   {188, 75, 56, 19},   {250, 100, 75, 25},  {297, 119, 89, 29}},
    {"Button3",   {360, 161, 56, 19},  {480, 215, 75, 25},  {570, 255, 89, 30}},
};

enum class TScreen { At96, At120, At144 };

TScreen ThisScreen(const TForm& form) {
    const int dpi = WindowDpi(WindowOf(form));
    EXPECT_TRUE(dpi == 96 || dpi == 120 || dpi == 144) << dpi;
    return dpi == 96 ? TScreen::At96 : dpi == 120 ? TScreen::At120 : TScreen::At144;
}

TEST_F(Layout, ControlsOnThisScreen) {
    const TScreen screen = ThisScreen(*Form);
    const int fontHeight[] = {-10, -13, -16};
    EXPECT_EQ(Form->Font().Height, fontHeight[static_cast<int>(screen)]);
    for (const auto& row : Controls) {
        SCOPED_TRACE(row.Name);
        const TControl* control = Form->FindControl(row.Name);
        ASSERT_NE(control, nullptr);
        const TBounds expected[] = {row.At96, row.At120, row.At144};
        EXPECT_EQ((TBounds{control->Left(), control->Top(), control->Width(), control->Height()}),
                  expected[static_cast<int>(screen)]);
        EXPECT_EQ(Placed(*control), expected[static_cast<int>(screen)]);
    }
}

// Moved to a monitor of another resolution (Windows tells the window with
// WM_DPICHANGED), the form lays its controls out for that one, and the frame
// keeps its size.
TEST_F(Layout, AnotherMonitorsResolution) {
    const HWND window = WindowOf(*Form);
    const int other = ThisScreen(*Form) == TScreen::At144 ? 96 : 144;
    const TScreen screen = other == 96 ? TScreen::At96 : TScreen::At144;
    RECT suggested{100, 50, 100 + 612 * other / 96, 50 + 352 * other / 96};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&suggested));
    ProcessMessages();
    EXPECT_EQ(Form->Font().Height, other == 96 ? -10 : -16);
    for (const auto& row : Controls) {
        SCOPED_TRACE(row.Name);
        const TControl* control = Form->FindControl(row.Name);
        const TBounds expected[] = {row.At96, row.At120, row.At144};
        EXPECT_EQ(Placed(*control), expected[static_cast<int>(screen)]);
    }
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ((TBounds{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top}),
              (TBounds{100, 50, 612, 352}));
}

// The outer frame keeps its stored place and size on every screen: 303, 173,
// 612 x 352 device pixels.
TEST_F(Layout, WindowFrame) {
    RECT frame;
    GetWindowRect(WindowOf(*Form), &frame);
    EXPECT_EQ((TBounds{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top}),
              (TBounds{303, 173, 612, 352}));
}

bool ScrollBarShown(HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

// Resizing moves nothing; a client area smaller than the controls scrolls.
TEST_F(Layout, ResizingMovesNothing) {
    const bool at144 = ThisScreen(*Form) == TScreen::At144;
    const HWND window = WindowOf(*Form);
    const TBounds button3 = Placed(*Form->Button3);
    const TBounds edtQ4 = Placed(*Form->EdtQ4);
    const struct {
        int Width, Height;
        bool Scrolls;
    } rows[] = {{200, 120, true}, {1000, 700, false}, {300, 500, true}, {620, 400, at144}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Width) + "x" + std::to_string(row.Height));
        SetWindowPos(window, nullptr, 0, 0, row.Width, row.Height, SWP_NOMOVE | SWP_NOZORDER);
        ProcessMessages();
        EXPECT_EQ(ScrollBarShown(window), row.Scrolls);
        EXPECT_EQ(Placed(*Form->Button3), button3);
        EXPECT_EQ(Placed(*Form->EdtQ4), edtQ4);
    }
}

}  // namespace
}  // namespace rotavix::internal::test
