/*
 * Records the bounds in the control and passes each change on through ApplyBounds, scaling
 * included, and runs click handlers so that their exceptions end here.
 */
#include "platform/control.h"

#include <cstdio>

#include "forms/scaling.h"
#include "platform/application.h"

namespace rotavix::internal {

void TControl::SetBounds(int left, int top, int width, int height) {
    BoundsLeft = left;
    BoundsTop = top;
    BoundsWidth = width;
    BoundsHeight = height;
    ApplyBounds();
}

// Starts from the current bounds, so repeated calls compound; TForm::Rescale restores the stored
// bounds first for that reason.
void TControl::ScaleBy(int numerator, int denominator) {
    const TBounds scaled = ScaleBounds({BoundsLeft, BoundsTop, BoundsWidth, BoundsHeight}, numerator, denominator);
    SetBounds(scaled.Left, scaled.Top, scaled.Width, scaled.Height);
}

void TControl::Click() {
    if (!OnClick) return;
    try {
        OnClick(this);
    } catch (...) {
        if (Application != nullptr) {
            Application->HandleException(this);
        } else {
            std::fputs("exception in a click handler, and no application object to show it\n", stderr);
        }
    }
}

}  // namespace rotavix::internal
