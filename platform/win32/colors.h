#pragma once
// Colours on Win32: the stored colours of forms/colors.h as Windows paints
// them. A system colour's index is Windows' own (clWindow is COLOR_WINDOW);
// a plain colour is a COLORREF already, 0x00BBGGRR.

#include <windows.h>

#include "forms/colors.h"
#include "platform/win32/native.h"

namespace rotavix::internal {

COLORREF ResolveColor(TColor color);

// Paints native's background in color from now on.
void SetNativeColor(TNativeControl& native, TColor color);

}  // namespace rotavix::internal
