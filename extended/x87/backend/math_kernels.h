#pragma once
// The processor operations under sin, cos, sqrt and atan2, for arguments
// already checked by rotation/math_functions.cpp (|x| < 2^53 for sine and
// cosine, x > 0 for the root): the x87 instructions FSIN, FCOS, FSINCOS, FSQRT
// and FPATAN. extended/software/backend/math_kernels.h computes the same
// values without the unit. Included by rotation/math_functions.h only.

#include "extended/extended.h"

namespace rotavix::internal {

// The extended value nearest to pi, 3.14159265358979323851... (4000:c90fdaa22168c235),
// and the NaN every math function returns (7fff:c000000000000000).
inline constexpr TExtended ExtendedPi = 0xc.90fdaa22168c235p-2L;
inline constexpr TExtended PositiveQuietNaN = __builtin_nanl("");

namespace kernel {

inline TExtended Sine(double x) {
    long double result = x;
    asm("fsin" : "+t"(result));
    return result;
}
inline TExtended Cosine(double x) {
    long double result = x;
    asm("fcos" : "+t"(result));
    return result;
}
// One FSINCOS costs about a third of FSIN plus FCOS.
inline void SineCosine(double x, TExtended& sine, TExtended& cosine) {
    asm("fsincos" : "=t"(cosine), "=u"(sine) : "0"(static_cast<long double>(x)));
}
inline TExtended SquareRoot(double x) {
    long double result = x;
    asm("fsqrt" : "+t"(result));
    return result;
}
// FPATAN(t, 1).
inline TExtended ArcTangent(TExtended t) {
    long double result;
    asm("fpatan" : "=t"(result) : "0"(1.0L), "u"(t) : "st(1)");
    return result;
}
// FPATAN(y / x, 1), the quotient rounded to extended.
inline TExtended ArcTangentOfQuotient(double y, double x) { return ArcTangent(TExtended{y} / x); }

}  // namespace kernel
}  // namespace rotavix::internal
