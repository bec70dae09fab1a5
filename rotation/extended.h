#pragma once
// TExtended: the type every conversion step is computed in, the x87 80-bit
// format (64-bit significand, round to nearest even). On the x87 backend it is
// long double and the processor does the arithmetic; on the software backend
// (ROTAVIX_SOFTWARE_NUMERICS) it is TSoftExtended, which gives the same bits
// with integer arithmetic on any CPU. The conversions are written once against
// it: operands widen implicitly from float and double, narrowing is a
// static_cast, and the few classifications go through the helpers below.

#include <cmath>
#include <cstdint>

#include "rotation/extended_bits.h"

#if ROTAVIX_SOFTWARE_NUMERICS
#include "rotation/soft_extended.h"
#else
#include <cfloat>
#include <cstring>
static_assert(LDBL_MANT_DIG == 64, "the x87 backend needs long double in the x87 80-bit format");
#endif

namespace rotavix {

#if ROTAVIX_SOFTWARE_NUMERICS
using TExtended = TSoftExtended;
#else
using TExtended = long double;
#endif

// std:: for long double, the type's own (found by argument) for TSoftExtended.
inline bool IsNaN(TExtended x) {
    using std::isnan;
    return isnan(x);
}
inline bool IsFinite(TExtended x) {
    using std::isfinite;
    return isfinite(x);
}
inline TExtended Magnitude(TExtended x) {
    using std::fabs;
    return fabs(x);
}

// The value with these bits (sign, exponent, significand), as the x87 unit holds it.
inline TExtended FromBitsOf(TExtendedBits bits) {
#if ROTAVIX_SOFTWARE_NUMERICS
    return TSoftExtended::FromBits(bits);
#else
    long double x = 0;
    std::memcpy(&x, &bits.Significand, sizeof bits.Significand);
    std::memcpy(reinterpret_cast<char*>(&x) + sizeof bits.Significand, &bits.SignExponent,
                sizeof bits.SignExponent);
    return x;
#endif
}

}  // namespace rotavix
