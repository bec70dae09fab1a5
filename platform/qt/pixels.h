#pragma once
// Pixels. The form layer keeps every position and size in device pixels, as a
// form resource stores them. Qt places widgets in logical pixels, which it
// multiplies by the screen's device pixel ratio (a whole number, since the
// application object keeps Qt's scale whole: 1 from 96 up to 168 dpi; a
// fraction only where QT_SCALE_FACTOR forces one): the conversion happens
// here, once, when a control's bounds are handed to its widget.

class QRect;

namespace rotavix::internal {

struct TScreenPixels {
    int PixelsPerInch;        // device pixels per inch: Qt's logical dpi times the ratio
    double DevicePixelRatio;  // device pixels per logical pixel
};

// The primary screen, where the forms open.
TScreenPixels ScreenPixels();

// A device-pixel rectangle in logical pixels: each edge is rounded, so that
// rectangles that touch in device pixels still touch.
QRect ToLogical(int left, int top, int width, int height, double devicePixelRatio);

}  // namespace rotavix::internal
