#include "platform/qt/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace rotavix::internal {

void ShowErrorBox(const QString& caption, const QString& text, QWidget* parent) {
    // Either may be destroyed while the box is open.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    if (active != nullptr) {
        active->activateWindow();
        if (focus != nullptr && focus->window() == active) focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

}  // namespace rotavix::internal
