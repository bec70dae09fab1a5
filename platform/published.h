#pragma once
// The published part of a form class, as tables the resource reader binds by
// name: its fields (one per control it keeps) and its handlers.
//
//   const TPublishedField<TForm1> Fields[] = {{"EdtRz", &TForm1::EdtRz}, ...};
//   const TPublishedMethod<TForm1> Methods[] = {{"Button1Click", &TForm1::Button1Click}, ...};
//   ReadResource(Resource, TPublishedBinder<TForm1>(*this, Fields, Methods));

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/forms.h"
#include "platform/group_box.h"
#include "platform/label.h"

namespace rotavix::internal {

template <class TFormClass>
struct TPublishedField {
    std::string_view Name;
    // A published field must have one of these four pointer types; a further control class needs
    // its own alternative here.
    std::variant<TButton* TFormClass::*, TEdit* TFormClass::*, TGroupBox* TFormClass::*, TLabel* TFormClass::*> Member;
};

template <class TFormClass>
struct TPublishedMethod {
    std::string_view Name;
    void (TFormClass::*Method)(TObject* sender);
};

template <class TFormClass>
class TPublishedBinder : public TResourceBinder {
public:
    TPublishedBinder(TFormClass& form, std::span<const TPublishedField<TFormClass>> fields,
                     std::span<const TPublishedMethod<TFormClass>> methods)
        : Form(form), Fields(fields), Methods(methods), Bound(fields.size(), false) {}

    TNotifyEvent FindHandler(std::string_view name) const override {
        for (const TPublishedMethod<TFormClass>& entry : Methods) {
            if (entry.Name != name) continue;
            // The handler captures the form's address and the member pointer, not the binder, so
            // it may outlive the binder but not the form.
            TFormClass* form = &Form;
            auto method = entry.Method;
            return [form, method](TObject* sender) { (form->*method)(sender); };
        }
        return {};
    }

    bool BindField(TControl& control) const override {
        bool matches = true;
        for (std::size_t i = 0; i < Fields.size(); ++i) {
            // A control whose name is not in the table leaves matches true: being unpublished is
            // no error.
            if (Fields[i].Name != control.Name()) continue;
            std::visit(
                [&](auto member) {
                    using TField = std::remove_pointer_t<std::remove_reference_t<decltype(Form.*member)>>;
                    // On a class mismatch the cast gives null; the form's field then keeps its old
                    // value and stays unbound.
                    auto* typed = dynamic_cast<TField*>(&control);
                    matches = typed != nullptr;
                    if (matches) Form.*member = typed;
                },
                Fields[i].Member);
            Bound[i] = matches;
        }
        return matches;
    }

    std::string_view UnboundField() const override {
        for (std::size_t i = 0; i < Fields.size(); ++i)
            if (!Bound[i]) return Fields[i].Name;
        return {};
    }

private:
    TFormClass& Form;
    std::span<const TPublishedField<TFormClass>> Fields;
    std::span<const TPublishedMethod<TFormClass>> Methods;
    // Mutable because BindField is const in the interface yet has to record its successes.
    mutable std::vector<bool> Bound;
};

}  // namespace rotavix::internal
