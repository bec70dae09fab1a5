#include "platform/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include <utility>

#include "platform/application.h"
#include "platform/qt/fonts.h"
#include "platform/qt/native.h"

namespace rotavix::internal {
namespace {

// The form's window: reports its first activation to the form, and ends the
// application when it is the main form and gets closed (close box, Alt+F4,
// the window menu).
class TFormWindow : public QScrollArea {
public:
    explicit TFormWindow(TForm& form) : Form(form) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (Application != nullptr && Application->MainForm == &Form) Application->Terminate();
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && !Activated) {
            Activated = true;
            Form.FirstActivated();
        }
        return QScrollArea::event(event);
    }

private:
    TForm& Form;
    bool Activated = false;
};

// Calls done once after the first exposure of a window: queued, so that the
// paint which the exposure causes comes first. Owned by the window, so a
// window destroyed before that takes the call with it.
class TFirstPaintWatch : public QObject {
public:
    TFirstPaintWatch(QWindow* window, std::function<void()> done) : QObject(window), Done(std::move(done)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] {
                    Done();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> Done;
};

// Qt's classic "windows" style draws a group box's caption on its frame line.
// Set for the whole application before the first form's widgets exist.
std::unique_ptr<TNativeControl> NewFormWindow(TForm& form) {
    if (QApplication::style()->name() != QLatin1String("windows")) QApplication::setStyle(QStringLiteral("windows"));
    return std::make_unique<TNativeForm>(new TFormWindow(form), new QWidget, ScreenPixels());
}

const TScreenPixels& ScreenOf(const TForm& form) { return static_cast<const TNativeForm&>(form.Native()).Screen; }

}  // namespace

TNativeForm::TNativeForm(QScrollArea* window, QWidget* client, TScreenPixels screen)
    : TNativeControl(window), Screen(screen) {
    Client = client;
}

QScrollArea* WindowOf(const TForm& form) { return static_cast<QScrollArea*>(WidgetOf(form)); }

TForm::TForm(TComponent* owner) : TControl(owner, NewFormWindow(*this), clBtnFace) {
    QScrollArea* window = WindowOf(*this);
    window->setFrameShape(QFrame::NoFrame);
    window->setFocusPolicy(Qt::NoFocus);
    window->setWidgetResizable(true);  // the client fills the window, or scrolls when it cannot
    window->setWidget(Native().Client);
}

TForm::~TForm() = default;

void TForm::Show() {
    FocusFirstControl();
    WindowOf(*this)->show();
}

void TForm::AfterFirstPaint(std::function<void()> done) {
    QScrollArea* window = WindowOf(*this);
    window->winId();  // the native window, if Show has not made it yet
    new TFirstPaintWatch(window->windowHandle(), std::move(done));
}

// Unless a control has the focus already, the first one in tab order gets it.
void TForm::FocusFirstControl() {
    if (!TabList.empty() && WindowOf(*this)->focusWidget() == nullptr)
        WidgetOf(*TabList.front())->setFocus(Qt::OtherFocusReason);
}

// The line height of the mapped face as Qt draws it on this screen.
TScreenScale TForm::ScaleToThisScreen(const TFormResource& resource) const {
    const TScreenPixels screen = ScreenOf(*this);
    return ScaleToScreen(resource, screen.PixelsPerInch, [screen](const TFontResource& font) {
        return TextHeight(font, screen.PixelsPerInch, screen.DevicePixelRatio);
    });
}

void TForm::ApplyFont() { WindowOf(*this)->setFont(MakeFont(FontValue, ScreenOf(*this).PixelsPerInch)); }

void TForm::ApplyTabOrder() {
    for (std::size_t i = 1; i < TabList.size(); ++i)
        QWidget::setTabOrder(WidgetOf(*TabList[i - 1]), WidgetOf(*TabList[i]));
}

// The client area is at least as large as what the controls cover; beyond
// that the window scrolls.
void TForm::UpdateScrollRange() {
    QSize extent;
    for (const TControl* control : ControlList) {
        if (control->Parent() != this) continue;
        const QRect placed = WidgetOf(*control)->geometry();
        extent = extent.expandedTo(QSize(placed.right() + 1, placed.bottom() + 1));
    }
    Native().Client->setMinimumSize(extent);
}

void TForm::ApplyBounds() {
    // move() places the frame; resize() sizes the client, so the frame is
    // taken off, as far as it is known yet.
    QScrollArea* window = WindowOf(*this);
    const QRect outer = ToLogical(Left(), Top(), Width(), Height(), ScreenOf(*this).DevicePixelRatio);
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    window->move(outer.topLeft());
    window->resize(outer.size() - frame);
}

std::string TForm::NativeText() const { return WindowOf(*this)->windowTitle().toStdString(); }

void TForm::SetNativeText(std::string_view text) {
    WindowOf(*this)->setWindowTitle(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace rotavix::internal
