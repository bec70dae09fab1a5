#include "rotation/math_functions.h"

#include <cmath>

#include "base/math_error_report.h"
#include "rotation/math_kernels.h"

namespace rotavix {
namespace {

constexpr double TotalLossLimit = 0x1p53;  // 2^53: sin and cos give up from here
constexpr TExtended HalfPi = ExtendedPi / 2.0;

TExtended PositiveNaN() { return PositiveQuietNaN; }

TExtended DomainError(const char* function) {
    ReportMathError(function, "DOMAIN");
    return PositiveNaN();
}

}  // namespace

TExtended sin(double x) {
    if (!(std::fabs(x) < TotalLossLimit)) return PositiveNaN();  // also +-inf and NaN
    return kernel::Sine(x);
}

TExtended cos(double x) {
    if (!(std::fabs(x) < TotalLossLimit)) return PositiveNaN();
    return kernel::Cosine(x);
}

void sincos(double x, TExtended& sine, TExtended& cosine) {
    if (!(std::fabs(x) < TotalLossLimit)) {
        sine = cosine = PositiveNaN();
        return;
    }
    kernel::SineCosine(x, sine, cosine);
}

TExtended sqrt(double x) {
    if (x == 0.0) return x;  // sqrt(-0) = -0
    if (x < 0.0) return DomainError("sqrt");
    return kernel::SquareRoot(x);
}

TExtended atan2(double y, double x) {
    if (y == 0.0) {
        if (x == 0.0) return DomainError("atan2");  // atan2(+-0, +-0)
        if (x > 0.0) return y;                       // atan2(+-0, x>0) = +-0
        return std::signbit(y) ? -ExtendedPi : ExtendedPi;  // atan2(+-0, x<0) = +-pi
    }
    if (x == 0.0) return y > 0.0 ? HalfPi : -HalfPi;        // atan2(y, +-0) = +-pi/2
    TExtended t = TExtended{y} / x;
    TExtended r = kernel::ArcTangent(t);
    if (x < 0.0) r = y > 0.0 ? r + ExtendedPi : r - ExtendedPi;
    return r;
}

}  // namespace rotavix
