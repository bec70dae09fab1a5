// The integer reader: SmallDecimalToDouble for up to 19 digits times 10^-27
// to 10^27, DecimalToExtendedToDouble for the rest.

#include "fieldtext/decimal_to_double.h"

#include <optional>

#include "fieldtext/decimal_to_extended.h"

namespace rotavix::internal::detail {

std::optional<double> DecimalToDouble(std::string_view significand, long exponent, std::uint64_t mantissa, long power,
                                      bool dropped) {
    if (!dropped && power >= -MaxExactPower && power <= MaxExactPower)
        return SmallDecimalToDouble(mantissa, static_cast<int>(power), false);
    return DecimalToExtendedToDouble(significand, exponent);  // nullopt: the value left the extended range
}

}  // namespace rotavix::internal::detail
