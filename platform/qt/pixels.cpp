/*
 * Reads the primary screen's scale and converts device-pixel rectangles to Qt's logical ones with
 * a given ratio.
 */
#include "platform/qt/pixels.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <cmath>

namespace rotavix::internal {

TScreenPixels ScreenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {96, 1.0};
    const double ratio = screen->devicePixelRatio();
    return {static_cast<int>(std::lround(screen->logicalDotsPerInch() * ratio)), ratio};
}

QRect ToLogical(int left, int top, int width, int height, double devicePixelRatio) {
    const auto edge = [devicePixelRatio](int device) {
        return static_cast<int>(std::lround(device / devicePixelRatio));
    };
    const int x = edge(left);
    const int y = edge(top);
    // Sizes are differences of rounded edges: at ratio 1.5, left 1 and width 4 give edges 1 and 3,
    // so width 2, not 3.
    return QRect(x, y, edge(left + width) - x, edge(top + height) - y);
}

}  // namespace rotavix::internal
