#pragma once
// Screen resolution on Win32. The program is aware of each monitor's
// resolution, so that Windows never stretches its pixels: the forms lay
// themselves out in device pixels for the screen they open on.

#include <windows.h>

namespace rotavix::internal {

// Per-monitor awareness (version 2 where Windows has it), set once per
// process before its first window; on a Windows without it, system awareness.
void BecomeDpiAware();

// Device pixels per inch where window is.
int WindowDpi(HWND window);

}  // namespace rotavix::internal
