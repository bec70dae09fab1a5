/*
 * Range-checks sine and cosine arguments before the kernels run, and holds the cold domain-error
 * path that the inline sqrt and atan2 share.
 */
#include "rotation/math_functions.h"

#include "base/math_error_report.h"

namespace rotavix::internal {

TExtended detail::DomainError(const char* function) {
    ReportMathError(function, "DOMAIN");
    return PositiveQuietNaN;
}

TExtended sin(double x) {
    // The test is negated because a NaN fails every ordered comparison; written as >= it would let
    // NaN through to the kernel.
    if (!(std::fabs(x) < detail::TotalLossLimit)) return PositiveQuietNaN;  // also +-inf and NaN
    return kernel::Sine(x);
}

TExtended cos(double x) {
    if (!(std::fabs(x) < detail::TotalLossLimit)) return PositiveQuietNaN;
    return kernel::Cosine(x);
}

}  // namespace rotavix::internal
