#include "platform/label.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

#include "platform/qt/native.h"

namespace rotavix::internal {
namespace {

QLabel* LabelOf(const TLabel& label) { return static_cast<QLabel*>(WidgetOf(label)); }

}  // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, std::make_unique<TNativeControl>(new QLabel), clBtnFace) {
    LabelOf(*this)->setFocusPolicy(Qt::NoFocus);
    LabelOf(*this)->setTextFormat(Qt::PlainText);
}

void TLabel::Loaded() {
    IsLoaded = true;
    AdjustSize();
}

std::string TLabel::NativeText() const { return LabelOf(*this)->text().toStdString(); }

void TLabel::SetNativeText(std::string_view text) {
    LabelOf(*this)->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    AdjustSize();
}

// Sizes before loading would be measured in a font that scaling is about to
// change, so the first size is taken in Loaded.
void TLabel::AdjustSize() {
    if (!IsLoaded) return;
    const QLabel* label = LabelOf(*this);
    const QFontMetricsF metrics(label->font());
    const double ratio = DevicePixelRatioOf(*this);
    SetBounds(Left(), Top(), static_cast<int>(std::ceil(metrics.horizontalAdvance(label->text()) * ratio)),
              static_cast<int>(std::ceil(metrics.height() * ratio)));
}

}  // namespace rotavix::internal
