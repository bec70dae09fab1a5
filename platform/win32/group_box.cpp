#include "platform/group_box.h"

#include "platform/win32/native.h"
#include "platform/win32/window_classes.h"

namespace rotavix::internal {
namespace {

// A window of ours holds the group's controls, so that their notices come
// to the layer; the standard group box frame lies beneath them and carries
// the caption on its line. The frame paints no background: the window
// paints it under the frame (so it does not clip its children).
struct TNativeGroupBox : TNativeControl {
    void Place(int left, int top, int width, int height) override {
        TNativeControl::Place(left, top, width, height);
        MoveWindow(Frame, 0, 0, width, height, TRUE);
    }
    void SetFont(HFONT font) override { SendMessageW(Frame, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

    HWND Frame = nullptr;
};

std::unique_ptr<TNativeControl> NewGroupBox() {
    auto native = std::make_unique<TNativeGroupBox>();
    const HWND window = CreateNativeWindow(*native, GroupBoxClass, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0);
    native->Frame = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_GROUPBOX, 0, 0,
                                    0, 0, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    return native;
}

HWND FrameOf(const TGroupBox& box) { return static_cast<const TNativeGroupBox&>(box.Native()).Frame; }

}  // namespace

TGroupBox::TGroupBox(TComponent* owner) : TControl(owner, NewGroupBox(), clBtnFace) {}

std::string TGroupBox::NativeText() const { return WindowText(FrameOf(*this)); }

void TGroupBox::SetNativeText(std::string_view text) { SetWindowTextW(FrameOf(*this), Widen(text).c_str()); }

}  // namespace rotavix::internal
