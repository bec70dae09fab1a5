#pragma once
// Fonts on Win32: a form resource's font (forms/font_resource.h) as a GDI
// font, and its line height. Heights are device pixels already: the process
// is aware of each screen's resolution (dpi.h).

#include <windows.h>

#include <string>
#include <string_view>

#include "forms/font_resource.h"

namespace rotavix::internal {

// "MS Sans Serif", the classic dialog face (on Windows a bitmap font in a few
// sizes only), becomes the system's dialog face, "MS Shell Dlg 2", which
// scales smoothly (Tahoma); other names are looked up as they are.
std::string_view MapFontFace(std::string_view name);

// The font of that face and height (negative: the character height).
HFONT MakeFont(const TFontResource& font);

// The line height of the font in device pixels (its cell, tmHeight), the
// measure that scaling compares: the text height of the stored layout against
// the one on this screen.
int TextHeight(const TFontResource& font);

// The extent of text in font: its width and the line height.
SIZE TextExtent(HFONT font, const std::wstring& text);

}  // namespace rotavix::internal
