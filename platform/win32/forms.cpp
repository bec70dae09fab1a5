#include "platform/forms.h"

#include <algorithm>
#include <utility>

#include "platform/application.h"
#include "platform/win32/dpi.h"
#include "platform/win32/fonts.h"
#include "platform/win32/native.h"
#include "platform/win32/window_classes.h"

namespace rotavix::internal {
namespace {

// A resizable frame with a caption bar, system menu, minimise and maximise
// boxes; the client window inside it holds the controls.
std::unique_ptr<TNativeControl> NewFormWindow() {
    auto native = std::make_unique<TNativeForm>();
    const HWND window = CreateNativeWindow(*native, FormClass, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0);
    native->Client = CreateClientWindow(*native, ClientClass, window);
    native->PixelsPerInch = WindowDpi(window);
    ShowFormIcons(window);
    return native;
}

}  // namespace

TNativeForm::~TNativeForm() {
    if (Window != nullptr) {
        DetachWindow(Client, nullptr);
        DetachWindow(Window, nullptr);
        DestroyWindow(Window);
        Window = nullptr;
    }
    if (Font != nullptr) DeleteObject(Font);
}

TForm::TForm(TComponent* owner) : TControl(owner, NewFormWindow(), clBtnFace) {}

TForm::~TForm() = default;

// As the program was started: normal, maximised or minimised; the
// application's window, and with it the task-bar button, along with it.
void TForm::Show() {
    const HWND window = WindowOf(*this);
    ShowWindow(window, SW_SHOWDEFAULT);
    if (const HWND owner = GetWindow(window, GW_OWNER); owner != nullptr && !IsWindowVisible(owner))
        ShowWindow(owner, SW_SHOWNA);
    SetForegroundWindow(window);
}

void TForm::AfterFirstPaint(std::function<void()> done) { NativeFormOf(*this).FirstPaint = std::move(done); }

// Unless a control of the form has the focus already, the first one in tab
// order gets it, now if the form is active or else when it becomes active.
void TForm::FocusFirstControl() {
    if (TabList.empty()) return;
    const HWND window = WindowOf(*this);
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(window, focus)) return;
    const HWND first = WindowOf(*TabList.front());
    if (GetActiveWindow() == window)
        SetFocus(first);
    else
        NativeFormOf(*this).SavedFocus = first;
}

// The line height of the face as Windows draws it on this screen.
TScreenScale TForm::ScaleToThisScreen(const TFormResource& resource) const {
    return ScaleToScreen(resource, NativeFormOf(*this).PixelsPerInch,
                         [](const TFontResource& font) { return TextHeight(font); });
}

// The controls that exist already (after a change of screen) take the new
// font before the old one goes.
void TForm::ApplyFont() {
    TNativeForm& native = NativeFormOf(*this);
    const HFONT previous = native.Font;
    native.Font = MakeFont(FontValue);
    for (const TControl* control : ControlList) control->Native().SetFont(native.Font);
    if (previous != nullptr) DeleteObject(previous);
}

// Tab is handled by the layer itself, from TabList (window_classes.cpp).
void TForm::ApplyTabOrder() {}

// The client window is at least as large as what the controls cover; beyond
// that the window scrolls.
void TForm::UpdateScrollRange() {
    SIZE extent{};
    for (const TControl* control : ControlList) {
        if (control->Parent() != this) continue;
        extent.cx = std::max<LONG>(extent.cx, control->Left() + control->Width());
        extent.cy = std::max<LONG>(extent.cy, control->Top() + control->Height());
    }
    TNativeForm& native = NativeFormOf(*this);
    native.Extent = extent;
    LayOutClient(native);
}

// The outer frame, in device pixels on the screen.
void TForm::ApplyBounds() {
    SetWindowPos(WindowOf(*this), nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string TForm::NativeText() const { return WindowText(WindowOf(*this)); }

void TForm::SetNativeText(std::string_view text) { SetWindowTextW(WindowOf(*this), Widen(text).c_str()); }

}  // namespace rotavix::internal
