#include "platform/button.h"

#include "platform/win32/native.h"
#include "platform/win32/window_classes.h"

namespace rotavix::internal {
namespace {

// A plain push button, never the default one: Enter presses it only while
// it has the focus (window_classes.cpp), Space by itself.
std::unique_ptr<TNativeControl> NewButton() {
    auto native = std::make_unique<TNativeControl>();
    CreateNativeWindow(*native, L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 0);
    return native;
}

}  // namespace

TButton::TButton(TComponent* owner) : TControl(owner, NewButton(), clBtnFace) {
    Native().Command = [this] { Click(); };
}

std::string TButton::NativeText() const { return WindowText(WindowOf(*this)); }

void TButton::SetNativeText(std::string_view text) { SetWindowTextW(WindowOf(*this), Widen(text).c_str()); }

}  // namespace rotavix::internal
