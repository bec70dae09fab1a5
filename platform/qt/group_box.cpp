#include "platform/group_box.h"

#include <QGroupBox>

namespace rotavix {

TGroupBox::TGroupBox(TComponent* owner) : TControl(owner, new QGroupBox, clBtnFace) {
    GroupBox()->setFocusPolicy(Qt::NoFocus);
}

QGroupBox* TGroupBox::GroupBox() const { return static_cast<QGroupBox*>(Widget()); }

std::string TGroupBox::WidgetText() const { return GroupBox()->title().toStdString(); }

void TGroupBox::SetWidgetText(const QString& text) { GroupBox()->setTitle(text); }

}  // namespace rotavix
