#pragma once
// TControl: what every control of a form has, a name, a parent, bounds in
// device pixels, a caption, a colour, a place in the tab order and OnClick,
// over the native control that shows it: a widget on Qt, a window on Win32
// (the layer's native.h). The native control belongs to the control and is
// destroyed with it (or with its parent's, whichever goes first).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "forms/colors.h"
#include "forms/form_resource.h"
#include "platform/component.h"

namespace rotavix::internal {

// A click handler: a published method of the form, bound to its form.
using TNotifyEvent = std::function<void(TObject* sender)>;

// Defined by each form layer (platform/qt/native.h, platform/win32/native.h).
struct TNativeControl;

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

    std::string Caption() const { return NativeText(); }
    void SetCaption(std::string_view caption) { SetNativeText(caption); }

    TColor Color() const { return ColorValue; }
    void SetColor(TColor color);

    // The order among the siblings in which Tab visits (forms/tab_order.h);
    // NoTabOrder for a control that has none (a label).
    int TabOrder() const { return TabOrderValue; }
    void SetTabOrder(int order) { TabOrderValue = order; }

    TNotifyEvent OnClick;

    // The native control, for the form layer's own code and its tests.
    TNativeControl& Native() const { return *NativeValue; }

    // Multiplies position and size by numerator / denominator, keeping the
    // edges of neighbours that touch in touch (forms/scaling.h).
    void ScaleBy(int numerator, int denominator);
    // Called once the form is read and scaled: the place for sizes that follow the font.
    virtual void Loaded() {}

protected:
    TControl(TComponent* owner, std::unique_ptr<TNativeControl> native, TColor color);

    // Runs OnClick. An exception that escapes the handler ends it there and is
    // shown by the application object; it never reaches the platform.
    void Click();

    // Hands the bounds to the native control.
    virtual void ApplyBounds();
    // The native control's text: an edit's text, a caption.
    virtual std::string NativeText() const { return {}; }
    virtual void SetNativeText(std::string_view /*text*/) {}

private:
    std::string NameText;
    TControl* ParentControl = nullptr;
    int BoundsLeft = 0;
    int BoundsTop = 0;
    int BoundsWidth = 0;
    int BoundsHeight = 0;
    TColor ColorValue;
    int TabOrderValue = NoTabOrder;
    std::unique_ptr<TNativeControl> NativeValue;
};

}  // namespace rotavix::internal
