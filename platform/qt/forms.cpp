#include "platform/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "forms/scaling.h"
#include "forms/tab_order.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/group_box.h"
#include "platform/label.h"

namespace rotavix {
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
QScrollArea* NewFormWindow(TForm& form) {
    if (QApplication::style()->name() != QLatin1String("windows")) QApplication::setStyle(QStringLiteral("windows"));
    return new TFormWindow(form);
}

TControl* NewControl(std::string_view className, TComponent* owner) {
    if (className == "TButton") return new TButton(owner);
    if (className == "TEdit") return new TEdit(owner);
    if (className == "TGroupBox") return new TGroupBox(owner);
    if (className == "TLabel") return new TLabel(owner);
    return nullptr;
}

[[noreturn]] void ThrowResourceError(const TFormResource& resource, const std::string& what) {
    throw Exception("Form resource " + std::string(resource.Name) + ": " + what);
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

}  // namespace

TForm::TForm(TComponent* owner)
    : TControl(owner, NewFormWindow(*this), clBtnFace), Client(new QWidget), ScreenValue(ScreenPixels()) {
    QScrollArea* window = Window();
    window->setFrameShape(QFrame::NoFrame);
    window->setFocusPolicy(Qt::NoFocus);
    window->setWidgetResizable(true);  // the client fills the window, or scrolls when it cannot
    window->setWidget(Client);
}

TForm::~TForm() = default;

QScrollArea* TForm::Window() const { return static_cast<QScrollArea*>(Widget()); }

void TForm::Show() {
    FocusFirstControl();
    Window()->show();
}

void TForm::AfterFirstPaint(std::function<void()> done) {
    Window()->winId();  // the native window, if Show has not made it yet
    new TFirstPaintWatch(Window()->windowHandle(), std::move(done));
}

TControl* TForm::FindControl(std::string_view name) const {
    const auto found = std::find_if(ControlList.begin(), ControlList.end(),
                                    [name](const TControl* control) { return control->Name() == name; });
    return found != ControlList.end() ? *found : nullptr;
}

void TForm::FirstActivated() {
    ApplyBounds();
    FocusFirstControl();
}

// Unless a control has the focus already, the first one in tab order gets it.
void TForm::FocusFirstControl() {
    if (!TabList.empty() && Window()->focusWidget() == nullptr)
        TabList.front()->Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::ReadResource(const TFormResource& resource, const TResourceBinder& binder) {
    SetCaption(resource.Caption);
    SetColor(resource.Color);

    // The layout follows the font's line height as Qt draws the mapped face
    // on this screen. The font is set before the controls exist, so that they
    // are made in it rather than each told of a change.
    const TScreenPixels screen = ScreenValue;
    const TScreenScale scale = ScaleToScreen(resource, screen.PixelsPerInch, [screen](const TFontResource& font) {
        return TextHeight(font, screen.PixelsPerInch, screen.DevicePixelRatio);
    });
    FontValue = scale.Font;
    Window()->setFont(MakeFont(FontValue, screen.PixelsPerInch));

    for (const TControlResource& row : resource.Controls) {
        if (FindControl(row.Name) != nullptr) ThrowResourceError(resource, "two controls are named " + Quoted(row.Name));
        TControl* control = CreateControl(resource, row);
        if (!row.OnClick.empty()) {
            control->OnClick = binder.FindHandler(row.OnClick);
            if (!control->OnClick)
                ThrowResourceError(resource, "control " + Quoted(row.Name) + " names the unknown handler " +
                                                 Quoted(row.OnClick));
        }
        if (!binder.BindField(*control))
            ThrowResourceError(resource, "the field " + Quoted(row.Name) + " cannot hold a control of the class " + Quoted(row.ClassName));
    }
    if (const std::string_view field = binder.UnboundField(); !field.empty())
        ThrowResourceError(resource, "the field " + Quoted(field) + " has no control");

    if (scale.Numerator != scale.Denominator)
        for (TControl* control : ControlList) control->ScaleBy(scale.Numerator, scale.Denominator);
    SetBounds(resource.Left, resource.Top, resource.Width, resource.Height);

    // The controls are the resource's rows, one each, in the same order.
    for (const std::size_t row : TabStopOrder(resource.Controls)) TabList.push_back(ControlList[row]);
    for (std::size_t i = 1; i < TabList.size(); ++i)
        QWidget::setTabOrder(TabList[i - 1]->Widget(), TabList[i]->Widget());
    for (TControl* control : ControlList) control->Loaded();
    UpdateScrollRange();
}

TControl* TForm::CreateControl(const TFormResource& resource, const TControlResource& row) {
    TControl* parent = this;
    if (!row.Parent.empty()) {
        parent = FindControl(row.Parent);
        if (parent == nullptr)
            ThrowResourceError(resource,
                               "control " + Quoted(row.Name) + " names the unknown parent " + Quoted(row.Parent));
    }
    TControl* control = NewControl(row.ClassName, this);
    if (control == nullptr)
        ThrowResourceError(resource,
                           "control " + Quoted(row.Name) + " is of the unknown class " + Quoted(row.ClassName));
    ControlList.push_back(control);
    control->SetName(row.Name);
    control->SetParent(parent);
    control->SetBounds(row.Left, row.Top, row.Width, row.Height);
    if (!row.Caption.empty()) control->SetCaption(row.Caption);
    if (row.TabOrder != NoTabOrder) control->SetTabOrder(row.TabOrder);
    return control;
}

// The client area is at least as large as what the controls cover; beyond
// that the window scrolls.
void TForm::UpdateScrollRange() {
    QSize extent;
    for (const TControl* control : ControlList)
        if (control->Parent() == this) extent = extent.expandedTo(QSize(control->Widget()->geometry().right() + 1,
                                                                         control->Widget()->geometry().bottom() + 1));
    Client->setMinimumSize(extent);
}

void TForm::ApplyBounds() {
    // move() places the frame; resize() sizes the client, so the frame is
    // taken off, as far as it is known yet.
    QScrollArea* window = Window();
    const QRect outer = ToLogical(Left(), Top(), Width(), Height(), DevicePixelRatio());
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    window->move(outer.topLeft());
    window->resize(outer.size() - frame);
}

std::string TForm::WidgetText() const { return Window()->windowTitle().toStdString(); }

void TForm::SetWidgetText(const QString& text) { Window()->setWindowTitle(text); }

}  // namespace rotavix
