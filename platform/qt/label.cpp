#include "platform/label.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace rotavix {

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel, clBtnFace) {
    Label()->setFocusPolicy(Qt::NoFocus);
    Label()->setTextFormat(Qt::PlainText);
}

QLabel* TLabel::Label() const { return static_cast<QLabel*>(Widget()); }

void TLabel::Loaded() {
    IsLoaded = true;
    AdjustSize();
}

std::string TLabel::WidgetText() const { return Label()->text().toStdString(); }

void TLabel::SetWidgetText(const QString& text) {
    Label()->setText(text);
    AdjustSize();
}

// Sizes before loading would be measured in a font that scaling is about to
// change, so the first size is taken in Loaded.
void TLabel::AdjustSize() {
    if (!IsLoaded) return;
    const QFontMetricsF metrics(Label()->font());
    const double ratio = DevicePixelRatio();
    SetBounds(Left(), Top(), static_cast<int>(std::ceil(metrics.horizontalAdvance(Label()->text()) * ratio)),
              static_cast<int>(std::ceil(metrics.height() * ratio)));
}

}  // namespace rotavix
