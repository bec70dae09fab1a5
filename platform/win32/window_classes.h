#pragma once
// The layer's window classes and window procedures: the form's top-level
// window and its client, the group box, and ours over the standard edit,
// button and static controls. Every procedure stops an exception where it
// arises and hands it to the application object: none crosses Windows' frames.

#include <windows.h>

#include "platform/win32/native.h"

namespace rotavix::internal {

inline constexpr wchar_t FormClass[] = L"RotavixForm";
inline constexpr wchar_t ClientClass[] = L"RotavixClient";
inline constexpr wchar_t GroupBoxClass[] = L"RotavixGroupBox";

// Posted to a form after the first paint of its client: runs FirstPaint.
inline constexpr UINT FirstPaintMessage = WM_APP + 1;
// Posted to a form that was minimised: the application's window takes its place.
inline constexpr UINT MinimizedMessage = WM_APP + 4;

// Creates the window of native, of a class of ours or a standard one, and
// ties the two together. A child starts on a hidden parking window until
// SetParent places it.
HWND CreateNativeWindow(TNativeControl& native, const wchar_t* className, DWORD style, DWORD extendedStyle);

// A window of ours inside parent that stands for owner's control too: a
// form's client window.
HWND CreateClientWindow(TNativeControl& owner, const wchar_t* className, HWND parent);

// The hidden window that a control's window waits on while it has no parent.
HWND ParkedParent();

// The application's window, owner of every form made from now on (null: none).
void SetFormOwner(HWND owner);
HWND FormOwner();

// The form that was the active window last; null before the first.
HWND LastActiveForm();

// The application's icon, large and small, on every form from now on; on
// one form's window.
void SetFormIcons(HICON large, HICON small);
void ShowFormIcons(HWND form);

// Unties a window from its native part before it is destroyed: from then on
// no procedure of ours sees it, and a standard control has its own back.
void DetachWindow(HWND window, WNDPROC classProcedure);

// The native part whose window this is; null for another window.
TNativeControl* NativeOfWindow(HWND window);

// Lays the form's client window out for the window's size: scroll bars where
// the controls do not fit, the client window scrolled accordingly.
void LayOutClient(TNativeForm& form);

}  // namespace rotavix::internal
