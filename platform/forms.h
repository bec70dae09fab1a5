#pragma once
// TForm: a top-level window with a caption bar, a resizable frame and a client
// area in which the controls keep their places; when the client area is
// smaller than the controls cover, scroll bars appear. A form class reads its
// form resource in its constructor; closing the application's main form ends
// the application as Terminate does.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_resource.h"
#include "forms/scaling.h"
#include "platform/control.h"

namespace rotavix::internal {

// What a resource binds by name: a form class's handlers and published fields.
class TResourceBinder {
public:
    virtual ~TResourceBinder() = default;
    // The handler of that name bound to the form; empty if there is none.
    virtual TNotifyEvent FindHandler(std::string_view name) const = 0;
    // Stores control in the published field of its name, if there is one;
    // false when that field is of another class.
    virtual bool BindField(TControl& control) const = 0;
    // The name of a published field that was given no control; empty if none.
    virtual std::string_view UnboundField() const = 0;
};

class TForm : public TControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    void Show();
    // Calls done once, right after the window's first paint on the screen:
    // the place for work that need not hold up its appearance. Called after
    // Show, before the loop runs.
    void AfterFirstPaint(std::function<void()> done);

    // The controls in creation order; Name lookup among them.
    const std::vector<TControl*>& Controls() const { return ControlList; }
    TControl* FindControl(std::string_view name) const;

    // Every control where Tab stops, in the order Tab walks them (forms/tab_order.h).
    const std::vector<TControl*>& TabOrderList() const { return TabList; }

    const TFontResource& Font() const { return FontValue; }

    // The window's first activation: the frame is known now, so the outer size
    // is corrected, and the focus goes to the first control in tab order.
    void FirstActivated();

    // Lays the controls out anew from the resource for the screen's
    // resolution now, as ReadResource did for the one the form opened on:
    // the window has moved to a monitor of another. The outer frame stays.
    void Rescale();

protected:
    // Reads the form resource: properties, controls, handlers, fields, then
    // scales the layout to this screen. Errors in the resource throw Exception.
    void ReadResource(const TFormResource& resource, const TResourceBinder& binder);

    void ApplyBounds() override;
    std::string NativeText() const override;
    void SetNativeText(std::string_view text) override;

private:
    TControl* CreateControl(const TFormResource& resource, const TControlResource& row);
    // The resource on this screen, with the line heights of the layer's font.
    TScreenScale ScaleToThisScreen(const TFormResource& resource) const;
    // Font, TabList and the controls' extent handed to the native window.
    void ApplyFont();
    void ApplyTabOrder();
    void UpdateScrollRange();
    void FocusFirstControl();

    std::vector<TControl*> ControlList;
    std::vector<TControl*> TabList;
    TFontResource FontValue{"MS Sans Serif", -11};
    // What Rescale needs of the resource: the form's properties (without the
    // rows, which may not outlive the constructor) and each control's bounds.
    TFormResource StoredForm{};
    std::vector<TBounds> StoredBounds;
};

}  // namespace rotavix::internal
