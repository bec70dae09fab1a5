#include "platform/edit.h"

#include "platform/win32/native.h"
#include "platform/win32/window_classes.h"

namespace rotavix::internal {
namespace {

// The standard single-line edit control with a sunken border. A limit of 0
// lifts its own (30,000 characters); its background is painted in Color.
std::unique_ptr<TNativeControl> NewEdit() {
    auto native = std::make_unique<TNativeControl>();
    const HWND window = CreateNativeWindow(*native, L"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS |
                                                               ES_LEFT | ES_AUTOHSCROLL,
                                           WS_EX_CLIENTEDGE);
    SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
    return native;
}

}  // namespace

TEdit::TEdit(TComponent* owner) : TControl(owner, NewEdit(), clWindow) {}

std::string TEdit::NativeText() const { return WindowText(WindowOf(*this)); }

void TEdit::SetNativeText(std::string_view text) { SetWindowTextW(WindowOf(*this), Widen(text).c_str()); }

}  // namespace rotavix::internal
