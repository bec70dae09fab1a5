#pragma once
// sin, cos, sqrt and atan2 as the conversions use them: double arguments (an
// extended value is rounded to double at the call), extended results, and
// fixed special cases. sin and cos are the x87 unit's FSIN and FCOS; sqrt is
// FSQRT; atan2 divides first and takes FPATAN of the quotient. The software
// backend gives the same results without the unit. Each backend's
// backend/math_kernels.h (extended/x87/, extended/software/) holds the
// operations and the constants ExtendedPi and PositiveQuietNaN. The ones the
// conversions call on every line are inline, so that on the x87 backend their
// arguments and results stay on the x87 stack rather than pass through SSE
// registers.

#include <cmath>

#include "backend/math_kernels.h"
#include "extended/extended.h"

namespace rotavix::internal {

namespace detail {

inline constexpr double TotalLossLimit = 0x1p53;  // 2^53: sin and cos give up from here
inline constexpr TExtended HalfPi = ExtendedPi / 2.0;

// Reports "<function>: DOMAIN error" and returns PositiveQuietNaN.
[[gnu::cold]] TExtended DomainError(const char* function);

}  // namespace detail

// |x| < 2^53: the x87 sine or cosine. |x| >= 2^53, infinities and NaNs: a
// positive quiet NaN, silently (total loss of significance).
TExtended sin(double x);
TExtended cos(double x);

// Both at once with FSINCOS, which costs about a third of FSIN plus FCOS and
// gives the same bits as sin(x) and cos(x): checked for every float x below
// 2^53 in magnitude, the only arguments the conversions pass.
inline void sincos(double x, TExtended& sine, TExtended& cosine) {
    if (!(std::fabs(x) < detail::TotalLossLimit)) {
        sine = cosine = PositiveQuietNaN;
        return;
    }
    kernel::SineCosine(x, sine, cosine);
}

// +0 and -0 return themselves; x > 0 the correctly rounded extended root;
// x < 0 reports "sqrt: DOMAIN error" and returns a positive quiet NaN.
inline TExtended sqrt(double x) {
    if (x == 0.0) return x;  // sqrt(-0) = -0
    if (x < 0.0) return detail::DomainError("sqrt");
    return kernel::SquareRoot(x);
}

// For finite y, x (zero or normal), result in [-pi, pi]:
//   (+-0, +-0)       "atan2: DOMAIN error", positive quiet NaN
//   (+-0, x > 0)     y itself
//   (+0, x < 0) +pi;  (-0, x < 0) -pi
//   (y > 0, +-0) +pi/2;  (y < 0, +-0) -pi/2
//   otherwise        r = atan(y/x) with y/x rounded to extended;
//                    x < 0: r + pi for y > 0, r - pi for y < 0
inline TExtended atan2(double y, double x) {
    if (y == 0.0) {
        if (x == 0.0) return detail::DomainError("atan2");  // atan2(+-0, +-0)
        if (x > 0.0) return y;                               // atan2(+-0, x>0) = +-0
        return std::signbit(y) ? -ExtendedPi : ExtendedPi;   // atan2(+-0, x<0) = +-pi
    }
    if (x == 0.0) return y > 0.0 ? detail::HalfPi : -detail::HalfPi;     // atan2(y, +-0) = +-pi/2
    TExtended r = kernel::ArcTangentOfQuotient(y, x);  // atan(t), t = y/x rounded to extended
    if (x < 0.0) r = y > 0.0 ? r + ExtendedPi : r - ExtendedPi;
    return r;
}

}  // namespace rotavix::internal
