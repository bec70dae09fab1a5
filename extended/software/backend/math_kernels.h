#pragma once
// The values of the x87 instructions under sin, cos, sqrt and atan2, for
// arguments already checked by rotation/math_functions.cpp (|x| < 2^53 for
// sine and cosine, x > 0 for the root), without the unit: the root correctly
// rounded by TSoftExtended, sine and cosine after reducing the argument
// against the x87 unit's 66-bit pi, the arc tangent to nearest (soft_trig.h).
// Included by rotation/math_functions.h only.

#include <cstdint>

#include "base/bit_cast.h"
#include "extended/extended.h"
#include "extended/soft_trig.h"

namespace rotavix::internal {

// The extended value nearest to pi, 3.14159265358979323851... (4000:c90fdaa22168c235),
// and the NaN every math function returns (7fff:c000000000000000).
inline constexpr TExtended ExtendedPi = TExtended::FromBits(false, 0x4000, 0xc90fdaa22168c235);
inline constexpr TExtended PositiveQuietNaN = TExtended::FromBits(false, 0x7fff, 0xc000000000000000);

namespace kernel {

inline TExtended Sine(double x) { return TExtended::FromBits(SoftSin(x)); }
inline TExtended Cosine(double x) { return TExtended::FromBits(SoftCos(x)); }
inline void SineCosine(double x, TExtended& sine, TExtended& cosine) {
    TExtendedBits s, c;
    SoftSinCos(x, s, c);
    sine = TExtended::FromBits(s);
    cosine = TExtended::FromBits(c);
}
// A positive normal double goes to the root directly, as the significand and
// exponent it widens to; the rest (denormals, infinity, NaN) the general way.
inline TExtended SquareRoot(double x) {
    const std::uint64_t bits = BitCast<std::uint64_t>(x);
    const int field = static_cast<int>(bits >> 52);  // sign and exponent
    if (static_cast<unsigned>(field - 1) < 0x7fe) [[likely]]
        return TExtended::FromBits(soft::SquareRoot({field - 1023 + TExtendedBits::Bias, bits << 11 | IntegerBit}));
    return sqrt(TExtended(x));
}
// FPATAN(t, 1).
inline TExtended ArcTangent(TExtended t) { return TExtended::FromBits(SoftAtan(t.Bits())); }
// FPATAN(y / x, 1), the quotient rounded to extended: for normal y and x the
// division and the arctangent in one (the quotient never packed), else the two.
inline TExtended ArcTangentOfQuotient(double y, double x) {
    TExtendedBits result;
    if (SoftAtanOfQuotient(y, x, result)) [[likely]]
        return TExtended::FromBits(result);
    return ArcTangent(TExtended{y} / x);
}

}  // namespace kernel
}  // namespace rotavix::internal
