#include "platform/button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "platform/qt/native.h"

namespace rotavix::internal {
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

TButton::TButton(TComponent* owner) : TControl(owner, std::make_unique<TNativeControl>(new TPushButton), clBtnFace) {
    QObject::connect(PushButtonOf(*this), &QPushButton::clicked, PushButtonOf(*this), [this] { Click(); });
}

QPushButton* PushButtonOf(const TButton& button) { return static_cast<QPushButton*>(WidgetOf(button)); }

std::string TButton::NativeText() const { return PushButtonOf(*this)->text().toStdString(); }

void TButton::SetNativeText(std::string_view text) {
    PushButtonOf(*this)->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace rotavix::internal
