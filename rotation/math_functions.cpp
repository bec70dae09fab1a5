#include "rotation/math_functions.h"

#include "base/math_error_report.h"

namespace rotavix {

long double detail::DomainError(const char* function) {
    ReportMathError(function, "DOMAIN");
    return PositiveNaN();
}

long double sin(double x) {
    if (!(std::fabs(x) < detail::TotalLossLimit)) return detail::PositiveNaN();  // also +-inf and NaN
    long double result = x;
    asm("fsin" : "+t"(result));
    return result;
}

long double cos(double x) {
    if (!(std::fabs(x) < detail::TotalLossLimit)) return detail::PositiveNaN();
    long double result = x;
    asm("fcos" : "+t"(result));
    return result;
}

}  // namespace rotavix
