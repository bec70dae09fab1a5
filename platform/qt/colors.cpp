#include "platform/qt/colors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace rotavix::internal {

QColor ToQColor(TColor color) {
    const QPalette palette = QApplication::palette();
    switch (color) {
        case clWindow: return palette.color(QPalette::Base);
        case clBtnFace: return palette.color(QPalette::Button);
        case clWindowText: return palette.color(QPalette::WindowText);
        default: break;
    }
    // Plain colours are stored red in the low byte.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace rotavix::internal
