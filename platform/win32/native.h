#pragma once
// The Win32 form layer's native parts: the window behind each control, the
// form's font, screen and scrolling, the application's window and icon. Only
// this layer's sources and its tests include it.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/control.h"
#include "platform/forms.h"

namespace rotavix::internal {

struct TNativeControl {
    TNativeControl() = default;
    virtual ~TNativeControl();
    TNativeControl(const TNativeControl&) = delete;
    TNativeControl& operator=(const TNativeControl&) = delete;

    // Moves the window (and what belongs to it) to bounds in its parent's client.
    virtual void Place(int left, int top, int width, int height);
    virtual void SetFont(HFONT font);

    HWND Window = nullptr;          // null once the window is destroyed (with its parent's)
    HWND Client = nullptr;          // the window that the children's windows are placed in
    TControl* Control = nullptr;    // the control it shows
    WNDPROC ClassProcedure = nullptr;  // a standard control's own procedure, under ours
    COLORREF Background = 0;        // Color as painted
    HBRUSH Brush = nullptr;         // Background's brush, owned for a plain colour (a system colour's is shared)
    bool OwnsBrush = false;
    std::function<void()> Command;  // what a click (BN_CLICKED) runs
};

// A form: a top-level window around a client window that holds the
// controls and scrolls when the window is smaller than they are.
struct TNativeForm : TNativeControl {
    ~TNativeForm() override;

    int PixelsPerInch = 96;     // of the screen the form opened on
    HFONT Font = nullptr;       // the form's font, which every control takes
    HWND SavedFocus = nullptr;  // the control that had the focus when the form was last left
    bool Activated = false;
    std::function<void()> FirstPaint;
    SIZE Extent{};     // what the controls cover
    POINT Scrolled{};  // how far the client window is scrolled
    bool LayingOut = false;
};

struct TNativeApplication {
    HWND Window = nullptr;          // the task-bar button's, owner of the forms; receives Terminate's message
    std::function<void()> EndLoop;  // what that message runs
    HICON Icon = nullptr;
    HICON SmallIcon = nullptr;
    bool Terminated = false;
};

// UTF-8 to UTF-16 and back: the layer's texts are UTF-8, Windows' wide.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

inline HWND WindowOf(const TControl& control) { return control.Native().Window; }

// The window text, in UTF-8.
std::string WindowText(HWND window);

// The form that control is on (itself for a form); null before it has a parent.
TForm* FormOf(const TControl& control);
TNativeForm& NativeFormOf(const TForm& form);

}  // namespace rotavix::internal
