/*
 * Builds a form's controls from the rows of a resource and fits them to the screen, once in
 * ReadResource and again in Rescale. ReadResource sets the font, then creates, names, places and
 * binds one control per row, then scales, orders the tab stops and calls Loaded. CreateControl
 * appends to ControlList and StoredBounds together, so one index means the same row in both, which
 * Rescale relies on. A resource that does not fit the form ends the reading with an Exception
 * naming the resource.
 */
#include "platform/forms.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "forms/tab_order.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/group_box.h"
#include "platform/label.h"

namespace rotavix::internal {
namespace {

TControl* NewControl(std::string_view className, TComponent* owner) {
    if (className == "TButton") return new TButton(owner);
    if (className == "TEdit") return new TEdit(owner);
    if (className == "TGroupBox") return new TGroupBox(owner);
    if (className == "TLabel") return new TLabel(owner);
    // CreateControl turns this null into the error for an unknown class; the match is exact,
    // including case.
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

TControl* TForm::FindControl(std::string_view name) const {
    const auto found = std::find_if(ControlList.begin(), ControlList.end(),
                                    [name](const TControl* control) { return control->Name() == name; });
    return found != ControlList.end() ? *found : nullptr;
}

void TForm::FirstActivated() {
    ApplyBounds();
    FocusFirstControl();
}

void TForm::ReadResource(const TFormResource& resource, const TResourceBinder& binder) {
    SetCaption(resource.Caption);
    SetColor(resource.Color);

    // The layout follows the font's line height as this layer draws the face
    // on this screen. The font is set before the controls exist, so that they
    // are made in it rather than each told of a change.
    const TScreenScale scale = ScaleToThisScreen(resource);
    FontValue = scale.Font;
    ApplyFont();
    StoredForm = resource;
    // Rescale uses this copy only to work out the scale; the rows' unscaled bounds are kept in
    // StoredBounds instead.
    StoredForm.Controls = {};

    for (const TControlResource& row : resource.Controls) {
        // Tested before CreateControl, which adds the new control to the list where it would find
        // itself.
        if (FindControl(row.Name) != nullptr)
            ThrowResourceError(resource, "two controls are named " + Quoted(row.Name));
        TControl* control = CreateControl(resource, row);
        if (!row.OnClick.empty()) {
            control->OnClick = binder.FindHandler(row.OnClick);
            if (!control->OnClick)
                ThrowResourceError(resource, "control " + Quoted(row.Name) + " names the unknown handler " +
                                                 Quoted(row.OnClick));
        }
        if (!binder.BindField(*control))
            ThrowResourceError(resource, "the field " + Quoted(row.Name) + " cannot hold a control of the class " +
                                             Quoted(row.ClassName));
    }
    // Only after the last row can a field still without a control count as missing.
    if (const std::string_view field = binder.UnboundField(); !field.empty())
        ThrowResourceError(resource, "the field " + Quoted(field) + " has no control");

    if (scale.Numerator != scale.Denominator)
        for (TControl* control : ControlList) control->ScaleBy(scale.Numerator, scale.Denominator);
    // The form's own bounds are passed on as the resource gives them; the factor above is applied
    // to the controls alone.
    SetBounds(resource.Left, resource.Top, resource.Width, resource.Height);

    // The controls are the resource's rows, one each, in the same order.
    for (const std::size_t row : TabStopOrder(resource.Controls)) TabList.push_back(ControlList[row]);
    ApplyTabOrder();
    // Runs after scaling, so that sizes a control derives from the font are not scaled on top.
    for (TControl* control : ControlList) control->Loaded();
    UpdateScrollRange();
}

void TForm::Rescale() {
    const TScreenScale scale = ScaleToThisScreen(StoredForm);
    FontValue = scale.Font;
    ApplyFont();
    for (std::size_t row = 0; row < ControlList.size(); ++row) {
        const TBounds& stored = StoredBounds[row];
        // Going back to the stored bounds keeps factors from piling up: a control stored at left 0
        // with width 100, shown at 3/2 and then at 5/4, is scaled to 125, not to 187.
        ControlList[row]->SetBounds(stored.Left, stored.Top, stored.Width, stored.Height);
        if (scale.Numerator != scale.Denominator) ControlList[row]->ScaleBy(scale.Numerator, scale.Denominator);
    }
    for (TControl* control : ControlList) control->Loaded();
    UpdateScrollRange();
}

TControl* TForm::CreateControl(const TFormResource& resource, const TControlResource& row) {
    TControl* parent = this;
    if (!row.Parent.empty()) {
        // Finds only controls already created, so a parent's row must come before its children's,
        // and a row naming itself as parent is refused.
        parent = FindControl(row.Parent);
        if (parent == nullptr)
            ThrowResourceError(resource,
                               "control " + Quoted(row.Name) + " names the unknown parent " + Quoted(row.Parent));
    }
    // The form owns the control whatever its parent is, so if a later step throws, the form's
    // destruction still deletes it.
    TControl* control = NewControl(row.ClassName, this);
    if (control == nullptr)
        ThrowResourceError(resource,
                           "control " + Quoted(row.Name) + " is of the unknown class " + Quoted(row.ClassName));
    ControlList.push_back(control);
    StoredBounds.push_back({row.Left, row.Top, row.Width, row.Height});
    control->SetName(row.Name);
    control->SetParent(parent);
    control->SetBounds(row.Left, row.Top, row.Width, row.Height);
    if (!row.Caption.empty()) control->SetCaption(row.Caption);
    if (row.TabOrder != NoTabOrder) control->SetTabOrder(row.TabOrder);
    return control;
}

}  // namespace rotavix::internal
