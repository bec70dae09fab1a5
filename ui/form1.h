#pragma once
// The main window: three angle fields in the group "Euler angles" on the left,
// four quaternion fields in the group "Quaternions" on the right, "-->" and
// "<--" between them, and "Exit". Its layout is the form resource
// Form1Resource; its code is the three click handlers.

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/forms.h"
#include "platform/group_box.h"
#include "platform/label.h"
#include "rotation/conversion.h"

namespace rotavix::internal {

class TForm1 : public TForm {
public:
    // Reads Form1Resource, which creates the controls and sets the fields below.
    explicit TForm1(TComponent* owner);

    // Published: the controls, owned by the form, in this order.
    TGroupBox* GroupBox1 = nullptr;
    TButton* Button1 = nullptr;
    TEdit* EdtRz = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TEdit* EdtRy = nullptr;
    TEdit* EdtRx = nullptr;
    TEdit* EdtQ1 = nullptr;
    TEdit* EdtQ2 = nullptr;
    TEdit* EdtQ3 = nullptr;
    TEdit* EdtQ4 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;

    // Published: the handlers, bound by name from the resource.
    // "-->": the angle texts to the quaternion fields; the angle fields keep their texts.
    void Button1Click(TObject* sender);
    // "<--": the quaternion texts to the angle fields; a quaternion outside the
    // length window turns its fields yellow and empties the angle fields.
    void Button2Click(TObject* sender);
    // "Exit": ends the application.
    void Button3Click(TObject* sender);
};

// The one main window, set by the application when it creates the form.
extern TForm1* Form1;

// The window's conversion record and field texts, one for the whole process:
// what a click leaves in them is where the next click starts.
extern TConversion Conversion;

}  // namespace rotavix::internal
