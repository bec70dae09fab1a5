#include "platform/label.h"

#include "platform/win32/fonts.h"
#include "platform/win32/native.h"
#include "platform/win32/window_classes.h"

namespace rotavix::internal {
namespace {

// Static text on one line, "&" shown as it is.
std::unique_ptr<TNativeControl> NewLabel() {
    auto native = std::make_unique<TNativeControl>();
    CreateNativeWindow(*native, L"STATIC", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                       0);
    return native;
}

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, NewLabel(), clBtnFace) {}

void TLabel::Loaded() {
    IsLoaded = true;
    AdjustSize();
}

std::string TLabel::NativeText() const { return WindowText(WindowOf(*this)); }

void TLabel::SetNativeText(std::string_view text) {
    SetWindowTextW(WindowOf(*this), Widen(text).c_str());
    AdjustSize();
}

// Sizes before loading would be measured in a font that scaling is about to
// change, so the first size is taken in Loaded.
void TLabel::AdjustSize() {
    const TForm* form = FormOf(*this);
    if (!IsLoaded || form == nullptr) return;
    const SIZE extent = TextExtent(NativeFormOf(*form).Font, Widen(Caption()));
    SetBounds(Left(), Top(), extent.cx, extent.cy);
}

}  // namespace rotavix::internal
