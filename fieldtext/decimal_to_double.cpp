// The integer reader: SmallDecimalToDouble for up to 19 digits times 10^-27
// to 10^27, DecimalToExtended then NarrowToDouble for the rest.

#include "fieldtext/decimal_to_double.h"

#include <optional>

#include "fieldtext/decimal_to_extended.h"

namespace rotavix::internal::detail {

std::optional<double> DecimalToDouble(std::string_view significand, long exponent, std::uint64_t mantissa, long power,
                                      bool dropped) {
    if (!dropped && power >= -MaxExactPower && power <= MaxExactPower)
        return SmallDecimalToDouble(mantissa, static_cast<int>(power), false);
    const std::optional<TExtendedBits> extended = DecimalToExtended(significand, exponent);
    if (!extended) return std::nullopt;  // the value left the extended range
    return NarrowToDouble(*extended);
}

}  // namespace rotavix::internal::detail
