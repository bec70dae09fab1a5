#include "platform/win32/dpi.h"

namespace rotavix::internal {
namespace {

// Looked up by name: older Windows lack them, and a missing import would keep
// the program from starting at all.
template <class TFunction>
TFunction User32Function(const char* name) {
    return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

void BecomeDpiAware() {
    static const bool done = [] {
        using TSetContext = BOOL(WINAPI*)(HANDLE);
        if (const auto setContext = User32Function<TSetContext>("SetProcessDpiAwarenessContext")) {
            // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, then _PER_MONITOR_AWARE.
            if (setContext(reinterpret_cast<HANDLE>(-4)) || setContext(reinterpret_cast<HANDLE>(-3))) return true;
        }
        SetProcessDPIAware();
        return true;
    }();
    (void)done;
}

int WindowDpi(HWND window) {
    using TGetDpi = UINT(WINAPI*)(HWND);
    if (const auto getDpi = User32Function<TGetDpi>("GetDpiForWindow"); getDpi != nullptr && window != nullptr) {
        if (const UINT dpi = getDpi(window); dpi != 0) return static_cast<int>(dpi);
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace rotavix::internal
