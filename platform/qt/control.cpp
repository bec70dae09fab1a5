#include "platform/control.h"

#include <cstdio>
#include <exception>

#include "forms/scaling.h"
#include "platform/application.h"
#include "platform/qt/pixels.h"

namespace rotavix {

TControl::TControl(TComponent* owner, QWidget* widget, TColor color)
    : TComponent(owner), ColorValue(color), Handle(widget) {}

TControl::~TControl() { delete Handle.data(); }

void TControl::SetParent(TControl* parent) {
    ParentControl = parent;
    Handle->setParent(parent != nullptr ? parent->ClientWidget() : nullptr);
    ApplyBounds();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    BoundsLeft = left;
    BoundsTop = top;
    BoundsWidth = width;
    BoundsHeight = height;
    ApplyBounds();
}

std::string TControl::Caption() const { return WidgetText(); }

void TControl::SetCaption(std::string_view caption) {
    SetWidgetText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TControl::SetColor(TColor color) {
    ColorValue = color;
    QWidget* target = ClientWidget();
    QPalette palette = target->palette();
    palette.setColor(ColorRole(), ToQColor(color));
    target->setPalette(palette);
    if (ColorRole() == QPalette::Window) target->setAutoFillBackground(true);
}

void TControl::ScaleBy(int numerator, int denominator) {
    const TBounds scaled = ScaleBounds({BoundsLeft, BoundsTop, BoundsWidth, BoundsHeight}, numerator, denominator);
    SetBounds(scaled.Left, scaled.Top, scaled.Width, scaled.Height);
}

void TControl::Click() {
    if (!OnClick) return;
    try {
        OnClick(this);
    } catch (...) {
        if (Application != nullptr) {
            Application->HandleException(this);
        } else {
            std::fputs("exception in a click handler, and no application object to show it\n", stderr);
        }
    }
}

double TControl::DevicePixelRatio() const {
    return ParentControl != nullptr ? ParentControl->DevicePixelRatio() : ScreenPixels().DevicePixelRatio;
}

void TControl::ApplyBounds() {
    Handle->setGeometry(ToLogical(BoundsLeft, BoundsTop, BoundsWidth, BoundsHeight, DevicePixelRatio()));
}

}  // namespace rotavix
