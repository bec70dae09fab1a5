#include "platform/edit.h"

#include <QLineEdit>

#include <limits>

namespace rotavix {

// QLineEdit already selects all on Tab and Shift+Tab focus, and passes Enter
// and Escape on to its window, which presses nothing: no dialog, no default
// button. Its own limit of 32767 characters is lifted.
TEdit::TEdit(TComponent* owner) : TControl(owner, new QLineEdit, clWindow) {
    LineEdit()->setFrame(true);
    LineEdit()->setMaxLength(std::numeric_limits<int>::max());
}

QLineEdit* TEdit::LineEdit() const { return static_cast<QLineEdit*>(Widget()); }

std::string TEdit::WidgetText() const { return LineEdit()->text().toStdString(); }

void TEdit::SetWidgetText(const QString& text) { LineEdit()->setText(text); }

}  // namespace rotavix
