#pragma once
// The vertical metrics of a TrueType font, read from its tables ('head' and
// 'hhea'), and the line height they give at a pixel size: the measure by which
// the window scales its layout to the screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rotavix::internal {

struct TFontMetrics {
    int UnitsPerEm;
    int Ascender;   // above the baseline, font units
    int Descender;  // below it, negative
};

// Empty when the bytes are no TrueType font with both tables.
std::optional<TFontMetrics> ReadFontMetrics(std::string_view font);

// Ascent plus descent at a character height of `pixels`, rounded to whole
// pixels: 15 for DejaVu Sans at 13 pixels, 12 at 10.
int LineHeight(const TFontMetrics& metrics, int pixels);

}  // namespace rotavix::internal
