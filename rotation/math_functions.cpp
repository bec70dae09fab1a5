#include "rotation/math_functions.h"

#include <cmath>

#include "base/math_error_report.h"

namespace rotavix {
namespace {

constexpr double TotalLossLimit = 0x1p53;  // 2^53: sin and cos give up from here
constexpr long double HalfPi = ExtendedPi / 2;

long double PositiveNaN() { return __builtin_nanl(""); }

long double DomainError(const char* function) {
    ReportMathError(function, "DOMAIN");
    return PositiveNaN();
}

// atan(t) in extended precision: FPATAN of (t, 1).
long double ArcTangent(long double t) {
    long double result;
    asm("fpatan" : "=t"(result) : "0"(1.0L), "u"(t) : "st(1)");
    return result;
}

}  // namespace

long double sin(double x) {
    if (!(std::fabs(x) < TotalLossLimit)) return PositiveNaN();  // also +-inf and NaN
    long double result = x;
    asm("fsin" : "+t"(result));
    return result;
}

long double cos(double x) {
    if (!(std::fabs(x) < TotalLossLimit)) return PositiveNaN();
    long double result = x;
    asm("fcos" : "+t"(result));
    return result;
}

void sincos(double x, long double& sine, long double& cosine) {
    if (!(std::fabs(x) < TotalLossLimit)) {
        sine = cosine = PositiveNaN();
        return;
    }
    asm("fsincos" : "=t"(cosine), "=u"(sine) : "0"(static_cast<long double>(x)));
}

long double sqrt(double x) {
    if (x == 0.0) return x;  // sqrt(-0) = -0
    if (x < 0.0) return DomainError("sqrt");
    long double result = x;
    asm("fsqrt" : "+t"(result));
    return result;
}

long double atan2(double y, double x) {
    if (y == 0.0) {
        if (x == 0.0) return DomainError("atan2");  // atan2(+-0, +-0)
        if (x > 0.0) return y;                       // atan2(+-0, x>0) = +-0
        return std::signbit(y) ? -ExtendedPi : ExtendedPi;  // atan2(+-0, x<0) = +-pi
    }
    if (x == 0.0) return y > 0.0 ? HalfPi : -HalfPi;        // atan2(y, +-0) = +-pi/2
    long double t = static_cast<long double>(y) / x;
    long double r = ArcTangent(t);
    if (x < 0.0) r = y > 0.0 ? r + ExtendedPi : r - ExtendedPi;
    return r;
}

}  // namespace rotavix
