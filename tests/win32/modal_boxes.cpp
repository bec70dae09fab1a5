#include "tests/modal_boxes.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/win32/native.h"
#include "tests/win32/message_pump.h"

namespace rotavix::internal::test {
namespace {

constexpr UINT PollMilliseconds = 5;
constexpr int ActivationPolls = 1000;  // five seconds

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::vector<HWND> Children(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

std::vector<HWND> ThreadWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The visible message box of this thread: a dialog, "#32770".
HWND OpenBox() {
    for (const HWND window : ThreadWindows())
        if (IsWindowVisible(window) && ClassName(window) == L"#32770") return window;
    return nullptr;
}

// A message box shows its text in a static control and its icon in another.
TSeenBox Read(HWND box, const std::function<std::string()>& describeWindow) {
    TSeenBox seen{WindowText(box), "", false, false, true, describeWindow ? describeWindow() : std::string(),
                  GetWindow(box, GW_OWNER), GetActiveWindow() == box};
    int buttons = 0;
    bool ok = false;
    for (const HWND child : Children(box)) {
        if (!IsWindowVisible(child)) continue;
        const std::wstring name = ClassName(child);
        if (name == L"Static") {
            if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                seen.ErrorIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) ==
                                 LoadIconW(nullptr, IDI_ERROR);
            else
                seen.Text = WindowText(child);
        } else if (name == L"Button") {
            ++buttons;
            ok = GetDlgCtrlID(child) == IDOK;
        }
    }
    seen.OkOnly = buttons == 1 && ok;
    // Every other window of the program is disabled while the box is open.
    for (const HWND window : ThreadWindows())
        if (window != box && IsWindowVisible(window) && IsWindowEnabled(window)) seen.ApplicationModal = false;
    return seen;
}

struct TWatch {
    std::vector<TSeenBox> Seen;
    const std::function<std::string()>* Describe;
    int Waited = 0;
    bool Busy = false;
};

TWatch* Watch = nullptr;

// A thread timer: the box's own message loop runs it.
void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD) {
    if (Watch == nullptr || Watch->Busy) return;
    const HWND box = OpenBox();
    if (box == nullptr) {
        Watch->Waited = 0;
        return;
    }
    // Give the box time to become the active window, as it should.
    if (GetActiveWindow() != box && ++Watch->Waited < ActivationPolls) return;
    Watch->Waited = 0;
    Watch->Busy = true;  // no second look while this box closes
    Watch->Seen.push_back(Read(box, *Watch->Describe));
    const HWND ok = GetDlgItem(box, IDOK);
    if (ok != nullptr)
        SendMessageW(ok, BM_CLICK, 0, 0);
    else
        PostMessageW(box, WM_CLOSE, 0, 0);
    Watch->Busy = false;
}

}  // namespace

std::vector<TSeenBox> CloseBoxesDuring(const std::function<void()>& action,
                                       const std::function<std::string()>& describeWindow) {
    TWatch watch{{}, &describeWindow};
    Watch = &watch;
    const UINT_PTR timer = SetTimer(nullptr, 0, PollMilliseconds, Poll);
    action();
    ProcessMessages();
    KillTimer(nullptr, timer);
    Watch = nullptr;
    return std::move(watch.Seen);
}

}  // namespace rotavix::internal::test
