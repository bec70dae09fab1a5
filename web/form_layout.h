#pragma once
// A form's layout on a screen of another resolution, worked out from its
// resource the way the window does it, for the web page: the font keeps its
// size in inches, every control's edges scale by the ratio of the font's line
// heights (at 96 dpi and DejaVu Sans, 12 against 15 pixels), and Tab visits
// the controls by TabOrder among siblings, a container's controls after it.

#include <string>
#include <vector>

#include "platform/form_resource.h"
#include "web/font_metrics.h"

namespace rotavix::web {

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

}  // namespace rotavix::web
