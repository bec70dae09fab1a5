/*
 * Makes GDI fonts from form resources and measures text in them on the screen's device context.
 */
#include "platform/win32/fonts.h"

#include "platform/win32/native.h"

namespace rotavix::internal {

std::string_view MapFontFace(std::string_view name) {
    if (name == "MS Sans Serif") return "MS Shell Dlg 2";
    return name;
}

// The caller owns the returned font and must delete it.
HFONT MakeFont(const TFontResource& font) {
    LOGFONTW description{};
    description.lfHeight = font.Height;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = Widen(MapFontFace(font.Name));
    // At most 31 characters are copied, so the zeroed last one still ends the name.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&description);
}

SIZE TextExtent(HFONT font, const std::wstring& text) {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    // The line height comes from the font itself, so TextHeight can measure with an empty text.
    extent.cy = metrics.tmHeight;
    // The font must leave the device context before its owner may delete it.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return extent;
}

int TextHeight(const TFontResource& font) {
    const HFONT made = MakeFont(font);
    const int height = TextExtent(made, L"").cy;
    DeleteObject(made);
    return height;
}

}  // namespace rotavix::internal
