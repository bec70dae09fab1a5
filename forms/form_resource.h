#pragma once
// A form resource: the stored properties of a form and of its controls, as
// data. A form layer's form constructor reads it: it creates the controls in
// the order listed, by class name, gives each its parent, bounds, caption and
// tab order, and binds OnClick to the form's handler of that name. Positions
// and sizes are device pixels of a screen of PixelsPerInch. No form layer is
// needed to read it: the page's generator lays it out as the window does.

#include <span>
#include <string_view>

#include "forms/colors.h"
#include "forms/font_resource.h"

namespace rotavix::internal {

// A control that Tab never visits, such as a label.
inline constexpr int NoTabOrder = -1;

struct TControlResource {
    std::string_view Name;
    std::string_view ClassName;  // "TEdit", "TButton", "TGroupBox", "TLabel"
    std::string_view Parent;     // a control listed earlier; empty for the form
    int Left;
    int Top;
    int Width;
    int Height;
    std::string_view Caption;  // the text of an edit field; empty: none stored
    int TabOrder;              // NoTabOrder: none stored
    std::string_view OnClick;  // a handler's name; empty: none
};

struct TFormResource {
    std::string_view Name;  // the form class's name in capitals, "TFORM1"
    std::string_view Caption;
    int Left;  // the outer frame on the screen, which scaling leaves as it is
    int Top;
    int Width;
    int Height;
    TColor Color;
    TFontResource Font;
    int PixelsPerInch;  // of the screen the layout was made on
    // Of Font on that screen, in the face it was designed with. The reader
    // measures the mapped face at both sizes instead, since another face has
    // another line height.
    int TextHeight;
    std::span<const TControlResource> Controls;
};

}  // namespace rotavix::internal
