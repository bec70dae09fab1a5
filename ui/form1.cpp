#include "ui/form1.h"

#include <string>
#include <string_view>

#include "platform/application.h"
#include "platform/math_error_box.h"
#include "platform/published.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/quaternion_to_euler.h"
#include "forms/form1_resource.h"

namespace rotavix::internal {

TForm1* Form1 = nullptr;
TConversion Conversion;

namespace {

const TPublishedField<TForm1> Form1Fields[] = {
    {"GroupBox1", &TForm1::GroupBox1}, {"Button1", &TForm1::Button1}, {"EdtRz", &TForm1::EdtRz},
    {"GroupBox2", &TForm1::GroupBox2}, {"Button2", &TForm1::Button2}, {"Button3", &TForm1::Button3},
    {"EdtRy", &TForm1::EdtRy},         {"EdtRx", &TForm1::EdtRx},     {"EdtQ1", &TForm1::EdtQ1},
    {"EdtQ2", &TForm1::EdtQ2},         {"EdtQ3", &TForm1::EdtQ3},     {"EdtQ4", &TForm1::EdtQ4},
    {"Label1", &TForm1::Label1},       {"Label2", &TForm1::Label2},   {"Label3", &TForm1::Label3},
    {"Label4", &TForm1::Label4},       {"Label5", &TForm1::Label5},   {"Label6", &TForm1::Label6},
    {"Label7", &TForm1::Label7},       {"Label8", &TForm1::Label8},   {"Label9", &TForm1::Label9},
};

const TPublishedMethod<TForm1> Form1Methods[] = {
    {"Button1Click", &TForm1::Button1Click},
    {"Button2Click", &TForm1::Button2Click},
    {"Button3Click", &TForm1::Button3Click},
};

}  // namespace

// The form's own members exist only once TForm's constructor is done, so the
// resource, which fills them, is read here rather than there.
TForm1::TForm1(TComponent* owner) : TForm(owner) {
    ReadResource(Form1Resource, TPublishedBinder<TForm1>(*this, Form1Fields, Form1Methods));
}

// The handlers show domain errors of the math functions in the math-error box
// while the conversion runs. An exception leaves at once: whatever was
// written before it stays.

void TForm1::Button1Click(TObject* /*sender*/) {
    const TScopedMathErrorHook boxes(MathErrorBoxHook());
    const std::string a = EdtRz->Text();
    const std::string b = EdtRy->Text();
    const std::string c = EdtRx->Text();
    TEdit* const components[] = {EdtQ1, EdtQ2, EdtQ3, EdtQ4};
    std::size_t next = 0;
    EulerToQuaternion(Conversion, {a, b, c}, [&](std::string_view text) { components[next++]->SetText(text); });
}

void TForm1::Button2Click(TObject* /*sender*/) {
    const TScopedMathErrorHook boxes(MathErrorBoxHook());
    const std::string q1 = EdtQ1->Text();
    const std::string q2 = EdtQ2->Text();
    const std::string q3 = EdtQ3->Text();
    const std::string q4 = EdtQ4->Text();
    TEdit* const components[] = {EdtQ1, EdtQ2, EdtQ3, EdtQ4};
    TEdit* const angles[] = {EdtRz, EdtRy, EdtRx};
    std::size_t next = 0;
    QuaternionToEuler(
        Conversion, {q1, q2, q3, q4},
        [&](TVerdict verdict) {
            const TColor color = verdict == TVerdict::Accepted ? clWindow : clYellow;
            for (TEdit* field : components) field->SetColor(color);
            if (verdict == TVerdict::Rejected)
                for (TEdit* field : angles) field->SetText("");
        },
        [&](std::string_view text) { angles[next++]->SetText(text); });
}

void TForm1::Button3Click(TObject* /*sender*/) { Application->Terminate(); }

}  // namespace rotavix::internal
