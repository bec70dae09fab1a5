/*
 * Puts a QGroupBox behind TGroupBox, with the widget's title as the control's text, converted from
 * and to UTF-8.
 */
#include "platform/group_box.h"

#include <QGroupBox>

#include "platform/qt/native.h"

namespace rotavix::internal {
namespace {

// The cast holds because the constructor gives the base class a QGroupBox.
QGroupBox* GroupBoxOf(const TGroupBox& box) { return static_cast<QGroupBox*>(WidgetOf(box)); }

}  // namespace

TGroupBox::TGroupBox(TComponent* owner) : TControl(owner, std::make_unique<TNativeControl>(new QGroupBox), clBtnFace) {
    GroupBoxOf(*this)->setFocusPolicy(Qt::NoFocus);
}

std::string TGroupBox::NativeText() const { return GroupBoxOf(*this)->title().toStdString(); }

void TGroupBox::SetNativeText(std::string_view text) {
    GroupBoxOf(*this)->setTitle(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace rotavix::internal
