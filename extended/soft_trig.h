#pragma once
// Sine, cosine and arctangent as the x87 unit defines them, computed with
// integer arithmetic only, for the software numeric backend.
//
// FSIN, FCOS and FSINCOS reduce their argument by multiples of pi/2 using the
// 66-bit value pi66 = 0x3243F6A8885A308D3 * 2^-64, not the true pi. These
// functions do the same exactly: x = k * pi66/2 + r with |r| <= pi66/4 and r
// exact, then the sine or cosine of the real number r (the quadrant from k),
// rounded to the nearest 64-bit-significand value, ties to even. sin(+-0) is
// +-0 and cos(+-0) is +1. For |x| >= 2^53, infinities and NaNs the callers
// answer themselves; here such arguments give a positive quiet NaN.
//
// SoftAtan(t) is FPATAN(t, 1): the nearest 64-bit-significand value of
// atan(t). +-0 gives +-0, +-inf gives +-pi/2 rounded to extended, a NaN comes
// back quiet with its sign and payload, and an encoding the x87 unit rejects
// (unnormal, pseudo-infinity, pseudo-NaN) gives the default NaN, as FPATAN
// does with the invalid-operation exception masked.

#include <cstdint>

#include "extended/extended_bits.h"

namespace rotavix::internal {

TExtendedBits SoftSin(double x);
TExtendedBits SoftCos(double x);
void SoftSinCos(double x, TExtendedBits& sine, TExtendedBits& cosine);

// A value in fixed point: Magnitude units of 2^-62 and a sign.
struct TFixed62 {
    std::uint64_t Magnitude;
    bool Negative;
};

// sin x and cos x, not rounded, for callers that need far less than the
// extended results: each within FixedSinCosErrorUnits of the true value, so
// within 4 units of SoftSin(x) and SoftCos(x). False (nothing set) where x is
// not a finite double below 2^53 in magnitude, or its reduced argument |r|
// lies below 2^-7; the callers then take SoftSinCos.
inline constexpr double FixedSinCosErrorUnits = 3.75;
bool SoftSinCosFixed(double x, TFixed62& sine, TFixed62& cosine);

TExtendedBits SoftAtan(TExtendedBits t);

// For normal doubles y and x: SoftAtan of y / x rounded to nearest extended,
// the quotient TSoftExtended gives (true). For any other y or x it returns
// false and leaves result alone.
bool SoftAtanOfQuotient(double y, double x, TExtendedBits& result);

// How often a result lay so near a rounding midpoint that the 128-bit pass
// could not decide it and a wider pass was run (for the measurement tool).
unsigned long long SoftTrigWidePasses();

}  // namespace rotavix::internal
