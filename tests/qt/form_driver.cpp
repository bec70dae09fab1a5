/*
 * Drives a form through Qt as a user would: forms and controls are mapped to the widgets behind
 * them, which then receive QTest mouse and key events or are asked for their state. Press and
 * SelectedText act on whatever widget has the focus, so a test must first give it to a control,
 * for example with Type or FocusByTab.
 */
#include "tests/form_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <ostream>

#include "platform/qt/colors.h"
#include "platform/qt/native.h"

namespace rotavix::internal::test {

bool ShowActive(TForm& form) {
    form.Show();
    WindowOf(form)->activateWindow();
    return QTest::qWaitForWindowActive(WindowOf(form));
}

bool WaitActive(const TForm& form) { return QTest::qWaitForWindowActive(WindowOf(form)); }

void Click(const TControl& control) { QTest::mouseClick(WidgetOf(control), Qt::LeftButton); }

void Type(const TEdit& field, const std::string& text) {
    QLineEdit* edit = LineEditOf(field);
    QTest::mouseClick(edit, Qt::LeftButton);
    // Selecting everything and deleting it first makes the text replace the old one; an empty text
    // just clears the field.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// Unlike Type, this does not clear the field first, and it overwrites the application's clipboard.
void Paste(const TEdit& field, const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
    QTest::mouseClick(LineEditOf(field), Qt::LeftButton);
    QTest::keyClick(LineEditOf(field), Qt::Key_V, Qt::ControlModifier);
}

void Press(TKey key) {
    QWidget* focus = QApplication::focusWidget();
    switch (key) {
        case TKey::Tab: QTest::keyClick(focus, Qt::Key_Tab); break;
        // Qt delivers Shift+Tab as a key of its own, Key_Backtab, with Shift still held.
        case TKey::BackTab: QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case TKey::Return: QTest::keyClick(focus, Qt::Key_Return); break;
        case TKey::Enter: QTest::keyClick(focus, Qt::Key_Enter); break;
        case TKey::KeypadEnter: QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier); break;
        case TKey::Escape: QTest::keyClick(focus, Qt::Key_Escape); break;
        case TKey::Space: QTest::keyClick(focus, Qt::Key_Space); break;
    }
}

// The focus reason matters: a QLineEdit reached by Tab selects its whole text.
void FocusByTab(const TControl& control) { WidgetOf(control)->setFocus(Qt::TabFocusReason); }

TControl* Focused(const TForm& form) {
    for (TControl* control : form.Controls())
        if (WidgetOf(*control) == QApplication::focusWidget()) return control;
    return nullptr;
}

std::string SelectedText() {
    // The cast gives null both without a focus widget and for one that is not a line edit.
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return edit != nullptr ? edit->selectedText().toStdString() : "";
}

std::string WindowCaption(const TForm& form) { return WindowOf(form)->windowTitle().toStdString(); }

bool IsShown(const TControl& control) { return WidgetOf(control)->isVisible(); }

bool IsNativeChild(const TControl& child, const TControl& parent) {
    return WidgetOf(child)->parentWidget() == WidgetOf(parent);
}

TRgb Background(const TEdit& field) {
    const QImage image = WidgetOf(field)->grab().toImage();
    // A point near the right end at half height, away from short text at the left: (95, 10) in an
    // image of 100 by 20.
    const QColor color = image.pixelColor(image.width() - 5, image.height() / 2);
    return {color.red(), color.green(), color.blue()};
}

// Checks the palette the field would paint with, while Background reads a pixel actually painted.
bool PaintsItsColor(const TEdit& field) {
    return LineEditOf(field)->palette().color(QPalette::Base) == ToQColor(field.Color());
}

}  // namespace rotavix::internal::test
