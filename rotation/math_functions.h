#pragma once
// sin, cos, sqrt and atan2 as the conversions use them: double arguments (an
// extended value is rounded to double at the call), extended results, and
// fixed special cases. sin and cos are the processor's FSIN and FCOS; sqrt is
// FSQRT; atan2 divides first and takes FPATAN of the quotient. The ones the
// conversions call on every line are inline, so that their arguments and
// results stay on the x87 stack rather than pass through SSE registers.

#include <cmath>

namespace rotavix {

// The extended value nearest to pi, 3.14159265358979323851... (0xC90FDAA22168C235p-62).
inline constexpr long double ExtendedPi = 0xc.90fdaa22168c235p-2L;

namespace detail {

inline constexpr double TotalLossLimit = 0x1p53;  // 2^53: sin and cos give up from here

inline long double PositiveNaN() { return __builtin_nanl(""); }

// Reports "<function>: DOMAIN error" and returns a positive quiet NaN.
[[gnu::cold]] long double DomainError(const char* function);

}  // namespace detail

// |x| < 2^53: the x87 sine or cosine. |x| >= 2^53, infinities and NaNs: a
// positive quiet NaN, silently (total loss of significance).
long double sin(double x);
long double cos(double x);

// Both at once with FSINCOS, which costs about a third of FSIN plus FCOS and
// gives the same bits as sin(x) and cos(x): checked for every float x below
// 2^53 in magnitude, the only arguments the conversions pass.
inline void sincos(double x, long double& sine, long double& cosine) {
    if (!(std::fabs(x) < detail::TotalLossLimit)) {
        sine = cosine = detail::PositiveNaN();
        return;
    }
    asm("fsincos" : "=t"(cosine), "=u"(sine) : "0"(static_cast<long double>(x)));
}

// +0 and -0 return themselves; x > 0 the correctly rounded extended root;
// x < 0 reports "sqrt: DOMAIN error" and returns a positive quiet NaN.
inline long double sqrt(double x) {
    if (x == 0.0) return x;  // sqrt(-0) = -0
    if (x < 0.0) return detail::DomainError("sqrt");
    long double result = x;
    asm("fsqrt" : "+t"(result));
    return result;
}

// For finite y, x (zero or normal), result in [-pi, pi]:
//   (+-0, +-0)       "atan2: DOMAIN error", positive quiet NaN
//   (+-0, x > 0)     y itself
//   (+0, x < 0) +pi;  (-0, x < 0) -pi
//   (y > 0, +-0) +pi/2;  (y < 0, +-0) -pi/2
//   otherwise        r = atan(y/x) with y/x rounded to extended;
//                    x < 0: r + pi for y > 0, r - pi for y < 0
inline long double atan2(double y, double x) {
    if (y == 0.0) {
        if (x == 0.0) return detail::DomainError("atan2");  // atan2(+-0, +-0)
        if (x > 0.0) return y;                               // atan2(+-0, x>0) = +-0
        return std::signbit(y) ? -ExtendedPi : ExtendedPi;   // atan2(+-0, x<0) = +-pi
    }
    if (x == 0.0) return y > 0.0 ? ExtendedPi / 2 : -ExtendedPi / 2;  // atan2(y, +-0) = +-pi/2
    // atan(y/x) in extended precision: FPATAN of (y/x, 1).
    long double r;
    asm("fpatan" : "=t"(r) : "0"(1.0L), "u"(static_cast<long double>(y) / x) : "st(1)");
    if (x < 0.0) r = y > 0.0 ? r + ExtendedPi : r - ExtendedPi;
    return r;
}

}  // namespace rotavix
