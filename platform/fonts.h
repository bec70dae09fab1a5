#pragma once
// Fonts as a form resource stores them: a face name and a height in device
// pixels, negative for the character height (the em), positive for the cell.

#include <string_view>

class QFont;

namespace rotavix {

struct TFontResource {
    std::string_view Name;
    int Height;
};

// "MS Sans Serif", the classic dialog face, becomes the system's sans-serif
// face; other names are looked up as they are.
std::string_view MapFontFace(std::string_view name);

// The Qt font for a resource font on a screen of pixelsPerInch device pixels
// per inch: the size goes as points, which Qt turns into logical pixels.
QFont MakeFont(const TFontResource& font, int pixelsPerInch);

// The line height of the font in device pixels, the measure that scaling
// compares: the text height of the stored layout against the one on this screen.
int TextHeight(const TFontResource& font, int pixelsPerInch, double devicePixelRatio);

}  // namespace rotavix
