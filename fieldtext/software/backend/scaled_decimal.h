#pragma once
// The software backend's short decimals: mantissa * 10^power rounded once to
// extended in integer arithmetic, then to double (SmallDecimalToDouble).

#include <cstdint>

#include "fieldtext/decimal_to_extended.h"

namespace rotavix::internal {

// A field's value, exactly a double.
using TFieldValue = double;

namespace detail {

// -mantissa or mantissa (nonzero) times 10^power, |power| <= 27, by the reading rule.
[[gnu::always_inline]] inline TFieldValue SignedScaled(std::uint64_t mantissa, long power, bool negative) {
    return SmallDecimalToDouble(mantissa, static_cast<int>(power), negative);
}

}  // namespace detail
}  // namespace rotavix::internal
