// task_bar CAPTION: what Wine's task bar (a virtual desktop's, explorer's
// "Shell_TrayWnd") and the window captioned CAPTION show, as the task-bar
// test reads them from outside: waits up to 10 s for the task bar and prints
// the texts of its window buttons, whether the window is shown, and the
// caption of the foreground window, one per line:
//   buttons: Rotavix
//   Velmora: shown
//   foreground: Velmora
// Status 1 when there is no task bar.

#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/win32/other_windows.h"

namespace {

using rotavix::internal::test::TextOf;
using rotavix::internal::test::Utf8;

// Each window button of the task bar is a button whose identifier is the
// window it stands for and which shows that window's text (the Start button
// stands for none).
BOOL CALLBACK ReadButton(HWND child, LPARAM lParam) {
    auto& buttons = *reinterpret_cast<std::string*>(lParam);
    const auto window = reinterpret_cast<HWND>(GetWindowLongPtrW(child, GWLP_ID));
    if (!IsWindowVisible(child) || window == nullptr || !IsWindow(window)) return TRUE;
    if (!buttons.empty()) buttons += ' ';
    buttons += Utf8(TextOf(window));
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: task_bar CAPTION\n", stderr);
        return 2;
    }
    HWND bar = nullptr;
    for (int attempt = 0; attempt < 100 && bar == nullptr; ++attempt) {
        bar = FindWindowW(L"Shell_TrayWnd", nullptr);
        if (bar == nullptr) Sleep(100);
    }
    if (bar == nullptr) {
        std::fputs("task_bar: no task bar\n", stderr);
        return 1;
    }
    std::string buttons;
    EnumChildWindows(bar, ReadButton, reinterpret_cast<LPARAM>(&buttons));
    const HWND window = FindWindowW(nullptr, argv[1]);
    std::printf("buttons: %s\n%s: %s\nforeground: %s\n", buttons.c_str(), Utf8(argv[1]).c_str(),
                window != nullptr && IsWindowVisible(window) ? "shown" : "hidden",
                Utf8(TextOf(GetForegroundWindow())).c_str());
    return 0;
}
