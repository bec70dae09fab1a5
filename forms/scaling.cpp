/*
 * Fits a stored layout to another resolution: ScaleToScreen yields the font and a factor made of
 * two line heights, in the form ScaleBounds takes it.
 */
#include "forms/scaling.h"

#include <cmath>

namespace rotavix::internal {

int MulDiv(int number, int numerator, int denominator) {
    // The product is exact in a double, and a quotient that ends in .5 is exact too.
    return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

TBounds ScaleBounds(const TBounds& bounds, int numerator, int denominator) {
    const int left = MulDiv(bounds.Left, numerator, denominator);
    const int top = MulDiv(bounds.Top, numerator, denominator);
    // The size is the distance between rounded edges: at 12 / 15, Left 3 and Width 4 give edges 2
    // and 6, so a width of 4, where scaling 4 alone would give 3.
    return {left, top, MulDiv(bounds.Left + bounds.Width, numerator, denominator) - left,
            MulDiv(bounds.Top + bounds.Height, numerator, denominator) - top};
}

TScreenScale ScaleToScreen(const TFormResource& form, int pixelsPerInch,
                           TFunctionRef<int(const TFontResource& font)> lineHeight) {
    if (form.PixelsPerInch == pixelsPerInch) return {form.Font, 1, 1};
    const TFontResource scaled{form.Font.Name, MulDiv(form.Font.Height, pixelsPerInch, form.PixelsPerInch)};
    // The stored font's line height becomes a divisor, so it must not be zero.
    return {scaled, lineHeight(scaled), lineHeight(form.Font)};
}

}  // namespace rotavix::internal
