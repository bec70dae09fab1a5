/*
 * Stores the main form's layout as constant data: a table of control rows and one form record
 * whose Controls member views that table. The rows are in creation order, so a container stands
 * above the rows that name it as parent, as GroupBox1 does for Label1 and EdtRz. TabOrder counts
 * separately under each parent: EdtRz and EdtQ1 both have 0, while the form's own stops run from 0
 * for GroupBox1 to 4 for Button3. Parent refers to another row by its exact Name, so renaming a
 * group box means changing its children's rows as well.
 */
#include "forms/form1_resource.h"

namespace rotavix::internal {
namespace {

// In creation order; positions relative to the parent's client area.
constexpr TControlResource Form1Controls[] = {
    // Name       Class        Parent       Left  Top  Width Height Caption                       TabOrder     OnClick
    {"Label8",    "TLabel",    "",          40,   250, 137,  16,    "Rotavix rotation converter", NoTabOrder,  ""},
    {"Label9",    "TLabel",    "",          40,   225, 119,  16,    "https://rotavix.example",    NoTabOrder,  ""},
    {"GroupBox1", "TGroupBox", "",          30,   30,  201,  171,   "Euler angles",               0,           ""},
    {"Label1",    "TLabel",    "GroupBox1", 10,   25,  33,   16,    "Rz(A)",                      NoTabOrder,  ""},
    {"Label2",    "TLabel",    "GroupBox1", 10,   60,  34,   16,    "Ry(B)",                      NoTabOrder,  ""},
    {"Label3",    "TLabel",    "GroupBox1", 10,   95,  33,   16,    "Rx(C)",                      NoTabOrder,  ""},
    {"EdtRz",     "TEdit",     "GroupBox1", 60,   20,  121,  24,    "",                           0,           ""},
    {"EdtRy",     "TEdit",     "GroupBox1", 60,   55,  121,  24,    "",                           1,           ""},
    {"EdtRx",     "TEdit",     "GroupBox1", 60,   90,  121,  24,    "",                           2,           ""},
    {"Button1",   "TButton",   "",          250,  65,  75,   25,    "-->",                        1,           "Button1Click"},
    {"GroupBox2", "TGroupBox", "",          355,  30,  201,  171,   "Quaternions",                2,           ""},
    {"Label4",    "TLabel",    "GroupBox2", 20,   30,  17,   16,    "Q1",                         NoTabOrder,  ""},
    {"Label5",    "TLabel",    "GroupBox2", 20,   60,  17,   16,    "Q2",                         NoTabOrder,  ""},
    {"Label6",    "TLabel",    "GroupBox2", 20,   90,  17,   16,    "Q3",                         NoTabOrder,  ""},
    {"Label7",    "TLabel",    "GroupBox2", 20,   120, 17,   16,    "Q4",                         NoTabOrder,  ""},
    {"EdtQ1",     "TEdit",     "GroupBox2", 60,   25,  121,  24,    "",                           0,           ""},
    {"EdtQ2",     "TEdit",     "GroupBox2", 60,   55,  121,  24,    "",                           1,           ""},
    {"EdtQ3",     "TEdit",     "GroupBox2", 60,   85,  121,  24,    "",                           2,           ""},
    {"EdtQ4",     "TEdit",     "GroupBox2", 60,   115, 121,  24,    "",                           3,           ""},
    {"Button2",   "TButton",   "",          250,  100, 75,   25,    "<--",                        3,           "Button2Click"},
    {"Button3",   "TButton",   "",          480,  215, 75,   25,    "Exit",                       4,           "Button3Click"},
};

}  // namespace

// The extern declaration in the included header gives this const object external linkage; without
// it, const would keep the name local to this file. Controls takes its length from the array, so a
// new row needs no count changed, and the array's static storage keeps the view valid for the
// whole run. The initializers must stay in the order of the struct's members.
const TFormResource Form1Resource = {
    .Name = "TFORM1",
    .Caption = "Velmora",
    .Left = 303,
    .Top = 173,
    .Width = 612,
    .Height = 352,
    .Color = clBtnFace,
    .Font = {.Name = "MS Sans Serif", .Height = -13},
    .PixelsPerInch = 120,
    .TextHeight = 16,
    .Controls = Form1Controls,
};

}  // namespace rotavix::internal
