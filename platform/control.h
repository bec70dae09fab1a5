#pragma once
// TControl: what every control of a form has, a name, a parent, bounds in
// device pixels, a caption, a colour, a place in the tab order and OnClick,
// over the Qt widget that shows it. The widget belongs to the control and is
// destroyed with it (or with its parent's widget, whichever goes first).

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

#include "forms/form_resource.h"
#include "platform/qt/colors.h"
#include "platform/component.h"

namespace rotavix {

// A click handler: a published method of the form, bound to its form.
using TNotifyEvent = std::function<void(TObject* sender)>;

class TControl : public TComponent {
public:
    ~TControl() override;

    const std::string& Name() const { return NameText; }
    void SetName(std::string_view name) { NameText = name; }

    // The control whose client area holds this one; null for a form.
    TControl* Parent() const { return ParentControl; }
    void SetParent(TControl* parent);

    // Relative to the parent's client area; a form's are the outer frame on the screen.
    int Left() const { return BoundsLeft; }
    int Top() const { return BoundsTop; }
    int Width() const { return BoundsWidth; }
    int Height() const { return BoundsHeight; }
    void SetBounds(int left, int top, int width, int height);

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    TColor Color() const { return ColorValue; }
    void SetColor(TColor color);

    // The order among the siblings in which Tab visits (forms/tab_order.h);
    // NoTabOrder for a control that has none (a label).
    int TabOrder() const { return TabOrderValue; }
    void SetTabOrder(int order) { TabOrderValue = order; }

    TNotifyEvent OnClick;

    QWidget* Widget() const { return Handle; }
    // The widget that the children's widgets are placed in.
    virtual QWidget* ClientWidget() const { return Handle; }

    // Multiplies position and size by numerator / denominator, keeping the
    // edges of neighbours that touch in touch (forms/scaling.h).
    void ScaleBy(int numerator, int denominator);
    // Called once the form is read and scaled: the place for sizes that follow the font.
    virtual void Loaded() {}

protected:
    TControl(TComponent* owner, QWidget* widget, TColor color);

    // Runs OnClick. An exception that escapes the handler ends it there and is
    // shown by the application object; it never reaches Qt.
    void Click();

    virtual double DevicePixelRatio() const;
    virtual void ApplyBounds();
    virtual std::string WidgetText() const { return {}; }
    virtual void SetWidgetText(const QString& /*text*/) {}
    // The palette role that Color paints.
    virtual QPalette::ColorRole ColorRole() const { return QPalette::Window; }

private:
    std::string NameText;
    TControl* ParentControl = nullptr;
    int BoundsLeft = 0;
    int BoundsTop = 0;
    int BoundsWidth = 0;
    int BoundsHeight = 0;
    TColor ColorValue;
    int TabOrderValue = NoTabOrder;
    QPointer<QWidget> Handle;
};

}  // namespace rotavix
