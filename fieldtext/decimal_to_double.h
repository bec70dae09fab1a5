#pragma once
// The decimals the scanner reads, to double by the value rules of field
// reading. Two implementations, one picked by the build: decimal_to_double.cpp
// in integer arithmetic, and on the x87 backend, where the C library has
// strtold_l, x87/decimal_to_double.cpp.

#include <cstdint>
#include <optional>
#include <string_view>

namespace rotavix::internal::detail {

// A non-negative decimal, significand * 10^exponent, to double by the value
// rules; mantissa holds its first digits and power the power of ten of
// mantissa's last digit; dropped says whether a nonzero digit did not fit.
// nullopt when the value leaves the extended range: the overflow fault.
std::optional<double> DecimalToDouble(std::string_view significand, long exponent, std::uint64_t mantissa, long power,
                                      bool dropped);

}  // namespace rotavix::internal::detail
