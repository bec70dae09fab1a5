#pragma once
// A stored layout on the screen it is shown on. On a screen of another
// resolution than the stored one the form's font keeps its size in inches
// (-13 pixels at 120 dpi are -10 at 96), and every control's edges scale by
// the ratio of the font's line heights, new to stored, as this screen draws
// them (12 against 15 pixels at 96 dpi in DejaVu Sans). On the stored
// resolution the layout stays as stored. The outer frame never scales.

#include "base/function_ref.h"
#include "forms/form_resource.h"

namespace rotavix::internal {

// number * numerator / denominator, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator);

struct TBounds {
    int Left;
    int Top;
    int Width;
    int Height;
};

// Position and size times numerator / denominator. The edges scale, not the
// sizes, so that neighbours whose edges touch still touch.
TBounds ScaleBounds(const TBounds& bounds, int numerator, int denominator);

struct TScreenScale {
    TFontResource Font;  // the form's font on this screen
    int Numerator;       // the layout's factor; 1 / 1 on the stored resolution
    int Denominator;
};

// The form's scale on a screen of pixelsPerInch. lineHeight gives the line
// height in device pixels of a font on this screen; it is asked for the
// stored font and for the scaled one, and not at all on the stored resolution.
TScreenScale ScaleToScreen(const TFormResource& form, int pixelsPerInch,
                           TFunctionRef<int(const TFontResource& font)> lineHeight);

}  // namespace rotavix::internal
