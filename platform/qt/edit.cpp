#include "platform/edit.h"

#include <QLineEdit>

#include <limits>

#include "platform/qt/native.h"

namespace rotavix::internal {

// QLineEdit already selects all on Tab and Shift+Tab focus, and passes Enter
// and Escape on to its window, which presses nothing: no dialog, no default
// button. Its own limit of 32767 characters is lifted. Color paints the base.
TEdit::TEdit(TComponent* owner)
    : TControl(owner, std::make_unique<TNativeControl>(new QLineEdit, QPalette::Base), clWindow) {
    LineEditOf(*this)->setFrame(true);
    LineEditOf(*this)->setMaxLength(std::numeric_limits<int>::max());
}

QLineEdit* LineEditOf(const TEdit& edit) { return static_cast<QLineEdit*>(WidgetOf(edit)); }

std::string TEdit::NativeText() const { return LineEditOf(*this)->text().toStdString(); }

void TEdit::SetNativeText(std::string_view text) {
    LineEditOf(*this)->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace rotavix::internal
