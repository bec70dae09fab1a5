#pragma once
// What the helper programs read of another program's windows: a window's
// text, and in UTF-8 for printing.

#include <windows.h>

#include <string>

namespace rotavix::internal::test {

inline std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    std::string narrow(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                                    nullptr, 0, nullptr, nullptr)),
                       '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        static_cast<int>(narrow.size()), nullptr, nullptr);
    return narrow;
}

inline std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

}  // namespace rotavix::internal::test
