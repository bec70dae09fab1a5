#pragma once
// Fonts on Qt: a form resource's font (forms/font_resource.h) as a Qt font,
// and its line height on this screen.

#include <string_view>

#include "forms/font_resource.h"

class QFont;

namespace rotavix::internal {

// "MS Sans Serif", the classic dialog face, becomes the system's sans-serif
// face; other names are looked up as they are.
std::string_view MapFontFace(std::string_view name);

// The Qt font for a resource font on a screen of pixelsPerInch device pixels
// per inch: the size goes as points, which Qt turns into logical pixels.
QFont MakeFont(const TFontResource& font, int pixelsPerInch);

// The line height of the font in device pixels, the measure that scaling
// compares: the text height of the stored layout against the one on this screen.
int TextHeight(const TFontResource& font, int pixelsPerInch, double devicePixelRatio);

}  // namespace rotavix::internal
