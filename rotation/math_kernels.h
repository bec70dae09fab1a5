#pragma once
// The processor operations under sin, cos, sqrt and atan2, for arguments
// already checked by math_functions.cpp (|x| < 2^53 for sine and cosine,
// x > 0 for the root). The x87 backend runs the instructions FSIN, FCOS,
// FSINCOS, FSQRT and FPATAN; the software backend computes the same values:
// the root correctly rounded by TSoftExtended, sine and cosine after reducing
// the argument against the x87 unit's 66-bit pi, the arc tangent to nearest.
// Included by math_functions.h only.

#include "rotation/extended.h"

#if ROTAVIX_SOFTWARE_NUMERICS
#include "rotation/soft_trig.h"
#endif

namespace rotavix::kernel {

#if ROTAVIX_SOFTWARE_NUMERICS

inline TExtended Sine(double x) { return TExtended::FromBits(SoftSin(x)); }
inline TExtended Cosine(double x) { return TExtended::FromBits(SoftCos(x)); }
inline void SineCosine(double x, TExtended& sine, TExtended& cosine) {
    TExtendedBits s, c;
    SoftSinCos(x, s, c);
    sine = TExtended::FromBits(s);
    cosine = TExtended::FromBits(c);
}
inline TExtended SquareRoot(double x) { return sqrt(TExtended(x)); }
// FPATAN(t, 1).
inline TExtended ArcTangent(TExtended t) { return TExtended::FromBits(SoftAtan(t.Bits())); }

#else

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

#endif

}  // namespace rotavix::kernel
