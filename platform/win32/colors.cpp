/*
 * Turns stored colours into Windows colours and keeps each control's background brush in step with
 * its colour.
 */
#include "platform/win32/colors.h"

namespace rotavix::internal {
namespace {

constexpr TColor SystemColorFlag = 0x80000000;

}  // namespace

COLORREF ResolveColor(TColor color) {
    if ((color & SystemColorFlag) != 0) return GetSysColor(static_cast<int>(color & 0xFF));
    return color;
}

void SetNativeColor(TNativeControl& native, TColor color) {
    // Only a brush made by CreateSolidBrush is deleted; GetSysColorBrush returns a shared one that
    // belongs to the system.
    if (native.OwnsBrush) DeleteObject(native.Brush);
    native.Background = ResolveColor(color);
    native.OwnsBrush = (color & SystemColorFlag) == 0;
    native.Brush = native.OwnsBrush ? CreateSolidBrush(native.Background)
                                    : GetSysColorBrush(static_cast<int>(color & 0xFF));
    if (native.Window != nullptr) InvalidateRect(native.Client, nullptr, TRUE);
}

}  // namespace rotavix::internal
