#include "platform/control.h"

#include "platform/qt/colors.h"
#include "platform/qt/native.h"
#include "platform/qt/pixels.h"

namespace rotavix::internal {

TControl::TControl(TComponent* owner, std::unique_ptr<TNativeControl> native, TColor color)
    : TComponent(owner), ColorValue(color), NativeValue(std::move(native)) {}

TControl::~TControl() = default;

void TControl::SetParent(TControl* parent) {
    ParentControl = parent;
    NativeValue->Widget->setParent(parent != nullptr ? parent->Native().Client : nullptr);
    ApplyBounds();
}

void TControl::SetColor(TColor color) {
    ColorValue = color;
    QWidget* target = NativeValue->Client;
    QPalette palette = target->palette();
    palette.setColor(NativeValue->ColorRole, ToQColor(color));
    target->setPalette(palette);
    if (NativeValue->ColorRole == QPalette::Window) target->setAutoFillBackground(true);
}

double DevicePixelRatioOf(const TControl& control) {
    const TControl* top = &control;
    while (top->Parent() != nullptr) top = top->Parent();
    if (dynamic_cast<const TForm*>(top) != nullptr)
        return static_cast<const TNativeForm&>(top->Native()).Screen.DevicePixelRatio;
    return ScreenPixels().DevicePixelRatio;
}

void TControl::ApplyBounds() {
    NativeValue->Widget->setGeometry(
        ToLogical(BoundsLeft, BoundsTop, BoundsWidth, BoundsHeight, DevicePixelRatioOf(*this)));
}

}  // namespace rotavix::internal
