#pragma once
// The Qt form layer's native parts: the widget behind each control, the
// form's window and screen, the Qt application and its loop. Only this
// layer's sources and its tests include it.

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/forms.h"
#include "platform/qt/pixels.h"

class QApplication;
class QEventLoop;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace rotavix::internal {

struct TNativeControl {
    explicit TNativeControl(QWidget* widget, QPalette::ColorRole colorRole = QPalette::Window)
        : Widget(widget), Client(widget), ColorRole(colorRole) {}
    virtual ~TNativeControl() { delete Widget.data(); }
    TNativeControl(const TNativeControl&) = delete;
    TNativeControl& operator=(const TNativeControl&) = delete;

    QPointer<QWidget> Widget;
    QWidget* Client;                // the widget that the children's widgets are placed in
    QPalette::ColorRole ColorRole;  // the palette role that Color paints
};

// A form's window is a scroll area around its client widget, on a screen
// whose device pixels the form keeps its layout in.
struct TNativeForm : TNativeControl {
    TNativeForm(QScrollArea* window, QWidget* client, TScreenPixels screen);

    TScreenPixels Screen;
};

struct TNativeApplication {
    std::unique_ptr<QApplication> OwnQt;  // null when a QApplication existed already (a test's)
    std::string IconPath;
    bool IconWaits = true;           // until Run's main form is first painted
    QEventLoop* MainLoop = nullptr;  // Run's loop while it runs
    bool Terminated = false;
};

// The widgets behind the controls.
inline QWidget* WidgetOf(const TControl& control) { return control.Native().Widget; }
QLineEdit* LineEditOf(const TEdit& edit);
QPushButton* PushButtonOf(const TButton& button);
QScrollArea* WindowOf(const TForm& form);

// Device pixels per Qt pixel where the control is shown: its form's screen.
double DevicePixelRatioOf(const TControl& control);

}  // namespace rotavix::internal
