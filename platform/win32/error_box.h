#pragma once
// The error box that both the exception box and the math-error box are:
// Windows' own message box with the error icon, the text and OK only, brought
// to the foreground, modal for every window of the application.

#include <windows.h>

#include <string>

namespace rotavix::internal {

// Shows the box over owner (null: on its own, task-modal) and returns once OK
// has closed it. The window that was active before then has the activation
// back, and its focus where it was.
void ShowErrorBox(const std::wstring& caption, const std::wstring& text, HWND owner);

}  // namespace rotavix::internal
