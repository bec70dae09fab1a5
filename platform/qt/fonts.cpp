#include "platform/qt/fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace rotavix::internal {

std::string_view MapFontFace(std::string_view name) {
    if (name == "MS Sans Serif") return "Sans Serif";
    return name;
}

QFont MakeFont(const TFontResource& font, int pixelsPerInch) {
    const std::string_view face = MapFontFace(font.Name);
    QFont result(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
    result.setStyleHint(QFont::SansSerif);
    // pixels / (pixels per inch) * 72 points per inch
    result.setPointSizeF(std::abs(font.Height) * 72.0 / pixelsPerInch);
    return result;
}

int TextHeight(const TFontResource& font, int pixelsPerInch, double devicePixelRatio) {
    const QFontMetricsF metrics(MakeFont(font, pixelsPerInch));
    return static_cast<int>(std::lround(metrics.height() * devicePixelRatio));
}

}  // namespace rotavix::internal
