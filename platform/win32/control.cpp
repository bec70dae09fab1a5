/*
 * Joins each TControl to the Win32 window behind it and converts text between UTF-8 and UTF-16.
 * The constructor links the two and sets the background; SetParent later places the window in its
 * parent, passes on the form's font and applies the stored bounds.
 */
#include "platform/control.h"

#include "platform/win32/colors.h"
#include "platform/win32/native.h"
#include "platform/win32/window_classes.h"

namespace rotavix::internal {

TNativeControl::~TNativeControl() {
    if (Window != nullptr) {
        DetachWindow(Window, ClassProcedure);
        DestroyWindow(Window);
    }
    if (OwnsBrush) DeleteObject(Brush);
}

void TNativeControl::Place(int left, int top, int width, int height) {
    MoveWindow(Window, left, top, width, height, TRUE);
}

// The window only uses the font and does not own it, so the caller must keep it alive until
// another is set.
void TNativeControl::SetFont(HFONT font) { SendMessageW(Window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

std::wstring Widen(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures. With an explicit size no terminator is counted, so the string
    // has exactly the converted length.
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Narrow(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string WindowText(HWND window) {
    // One extra character leaves room for the terminator; the resize then cuts the string to what
    // was copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

// Climbs to the topmost parent, which may be the control itself. The result is null when that is
// not a form, as for a control not yet placed in one.
TForm* FormOf(const TControl& control) {
    const TControl* top = &control;
    while (top->Parent() != nullptr) top = top->Parent();
    return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

TNativeForm& NativeFormOf(const TForm& form) { return static_cast<TNativeForm&>(form.Native()); }

TControl::TControl(TComponent* owner, std::unique_ptr<TNativeControl> native, TColor color)
    : TComponent(owner), ColorValue(color), NativeValue(std::move(native)) {
    NativeValue->Control = this;
    SetNativeColor(*NativeValue, color);
}

TControl::~TControl() = default;

// The control's window moves into the parent's client window, on top of
// what is there (a group box's frame), in the form's font.
void TControl::SetParent(TControl* parent) {
    // Set first, because FormOf below finds the form through the parent chain.
    ParentControl = parent;
    const HWND window = NativeValue->Window;
    ::SetParent(window, parent != nullptr ? parent->Native().Client : ParkedParent());
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A form without a font yet is skipped here; its ApplyFont hands the font to its controls
    // later.
    if (const TForm* form = FormOf(*this); form != nullptr && NativeFormOf(*form).Font != nullptr)
        NativeValue->SetFont(NativeFormOf(*form).Font);
    // Child positions count from the parent's client area, so the bounds are applied again under
    // the new parent.
    ApplyBounds();
}

void TControl::SetColor(TColor color) {
    ColorValue = color;
    SetNativeColor(*NativeValue, color);
}

void TControl::ApplyBounds() { NativeValue->Place(BoundsLeft, BoundsTop, BoundsWidth, BoundsHeight); }

}  // namespace rotavix::internal
