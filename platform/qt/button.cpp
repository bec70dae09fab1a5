#include "platform/button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rotavix {
namespace {

// Outside a dialog a QPushButton ignores Enter; a focused button here takes it
// as a click, the main keyboard's Return and the keypad's Enter alike.
class TPushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!event->isAutoRepeat()) click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

TButton::TButton(TComponent* owner) : TControl(owner, new TPushButton, clBtnFace) {
    QObject::connect(PushButton(), &QPushButton::clicked, PushButton(), [this] { Click(); });
}

QPushButton* TButton::PushButton() const { return static_cast<QPushButton*>(Widget()); }

std::string TButton::WidgetText() const { return PushButton()->text().toStdString(); }

void TButton::SetWidgetText(const QString& text) { PushButton()->setText(text); }

}  // namespace rotavix
