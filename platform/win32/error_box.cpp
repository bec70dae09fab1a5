#include "platform/win32/error_box.h"

#include <vector>

namespace rotavix::internal {
namespace {

// With an owner, a message box disables only that window; the others of the
// application are disabled here while it is open, as a task-modal box
// without an owner has Windows do.
class TOtherWindowsDisabled {
public:
    explicit TOtherWindowsDisabled(HWND owner) : Owner(owner) {
        if (owner == nullptr) return;
        EnumThreadWindows(GetCurrentThreadId(), Disable, reinterpret_cast<LPARAM>(this));
    }
    ~TOtherWindowsDisabled() {
        for (const HWND window : Disabled)
            if (IsWindow(window)) EnableWindow(window, TRUE);
    }
    TOtherWindowsDisabled(const TOtherWindowsDisabled&) = delete;
    TOtherWindowsDisabled& operator=(const TOtherWindowsDisabled&) = delete;

private:
    static BOOL CALLBACK Disable(HWND window, LPARAM self) {
        auto* disabled = reinterpret_cast<TOtherWindowsDisabled*>(self);
        if (window != disabled->Owner && IsWindowVisible(window) && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            disabled->Disabled.push_back(window);
        }
        return TRUE;
    }

    HWND Owner;
    std::vector<HWND> Disabled;
};

}  // namespace

void ShowErrorBox(const std::wstring& caption, const std::wstring& text, HWND owner) {
    const HWND active = GetActiveWindow();
    const HWND focus = GetFocus();
    {
        const TOtherWindowsDisabled others(owner);
        const UINT modality = owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL;
        MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND | modality);
    }
    if (active != nullptr && IsWindow(active)) {
        SetForegroundWindow(active);
        SetActiveWindow(active);
        if (focus != nullptr && IsWindow(focus) && GetAncestor(focus, GA_ROOT) == active) SetFocus(focus);
    }
}

}  // namespace rotavix::internal
