#pragma once
// TExtended: the type every conversion step is computed in, the x87 80-bit
// format (64-bit significand, round to nearest even). On the x87 backend it is
// long double and the processor does the arithmetic; on the software backend
// it is TSoftExtended, which gives the same bits with integer arithmetic on any
// CPU. The build picks the backend's folder (extended/x87/ or
// extended/software/), whose backend/ headers say what the type is. The
// conversions are written once against it: operands widen implicitly from
// float and double, narrowing is a static_cast, and the few classifications go
// through the helpers below.

#include <cmath>

#include "backend/extended_type.h"
#include "extended/extended_bits.h"

namespace rotavix::internal {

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

}  // namespace rotavix::internal
