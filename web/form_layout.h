#pragma once
// A form's layout on a screen of another resolution, for the web page: its
// resource scaled and its tab order walked by the window's own rules
// (forms/scaling.h, forms/tab_order.h), with the line heights of the page's
// font (at 96 dpi and DejaVu Sans, 12 against 15 pixels).

#include <string>
#include <vector>

#include "forms/form_resource.h"
#include "web/font_metrics.h"

namespace rotavix::internal {

struct TControlLayout {
    std::string Name;
    std::string ClassName;
    std::string Parent;  // empty: the form
    int Left, Top, Width, Height;  // device pixels, relative to the parent
    std::string Caption;
    std::string OnClick;
};

struct TFormLayout {
    std::string Caption;
    int Width, Height;  // the outer frame, which scaling leaves as it is
    int FontPixels;     // the character height of the form's font
    std::vector<TControlLayout> Controls;  // in creation order
    std::vector<std::string> TabOrder;     // the controls that take the focus, in Tab order
};

TFormLayout LayOutForm(const TFormResource& form, int pixelsPerInch, const TFontMetrics& font);

// The layout as a script that defines the global RotavixFormLayout.
std::string FormLayoutScript(const TFormLayout& layout);

}  // namespace rotavix::internal
