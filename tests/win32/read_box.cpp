// read_box CAPTION: what a message box of another program shows, as the real
// window's test reads it: waits up to 10 s for a visible box ("#32770") with
// that caption and prints its caption, text, icon and buttons, and whether it
// is the foreground window, one per line:
//   caption: rotavix.exe
//   text: sqrt: DOMAIN error
//   icon: shown
//   buttons: OK
//   foreground: yes
// Status 1 when no such box appears.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/win32/other_windows.h"

namespace {

using rotavix::internal::test::TextOf;
using rotavix::internal::test::Utf8;

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

struct TBox {
    std::string Text;
    std::string Icon = "none";
    std::string Buttons;
};

BOOL CALLBACK ReadChild(HWND child, LPARAM lParam) {
    auto& box = *reinterpret_cast<TBox*>(lParam);
    if (!IsWindowVisible(child)) return TRUE;
    const std::wstring name = ClassOf(child);
    if (name == L"Static") {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            // Which icon, another program cannot tell: its icon handles are
            // its own (the window's tests check that in-process).
            if (SendMessageW(child, STM_GETICON, 0, 0) != 0) box.Icon = "shown";
        } else {
            box.Text = Utf8(TextOf(child));
        }
    } else if (name == L"Button") {
        if (!box.Buttons.empty()) box.Buttons += ' ';
        box.Buttons += Utf8(TextOf(child));
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: read_box CAPTION\n", stderr);
        return 2;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const HWND box = FindWindowW(L"#32770", argv[1]);
        if (box != nullptr && IsWindowVisible(box)) {
            TBox seen;
            EnumChildWindows(box, ReadChild, reinterpret_cast<LPARAM>(&seen));
            std::printf("caption: %s\ntext: %s\nicon: %s\nbuttons: %s\nforeground: %s\n", Utf8(TextOf(box)).c_str(),
                        seen.Text.c_str(), seen.Icon.c_str(), seen.Buttons.c_str(),
                        GetForegroundWindow() == box ? "yes" : "no");
            return 0;
        }
        Sleep(100);
    }
    std::fprintf(stderr, "read_box: no box captioned %s\n", Utf8(argv[1]).c_str());
    return 1;
}
