#pragma once
// Colours on Qt: the stored colours of forms/colors.h as Qt paints them.

#include "forms/colors.h"

class QColor;

namespace rotavix::internal {

// The colour to paint with; a system colour comes from the application palette.
QColor ToQColor(TColor color);

}  // namespace rotavix::internal
