// The x87 reader: the short decimals with one extended operation on exact
// operands, the rest with the C library's strtold_l, then NarrowToDouble.

#include "fieldtext/decimal_to_double.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>

#include "backend/scaled_decimal.h"
#include "fieldtext/decimal_to_extended.h"

namespace rotavix::internal::detail {
namespace {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

// glibc's strtold_l rounds the decimal correctly to extended, in the C locale.
std::optional<TExtendedBits> StrtoldToExtended(std::string_view significand, long exponent) {
    std::string text(significand);
    text += 'e';
    text += std::to_string(exponent);
    const long double value = strtold_l(text.c_str(), nullptr, CLocale());
    if (value == std::numeric_limits<long double>::infinity()) return std::nullopt;
    TExtendedBits bits;  // the first ten bytes of an x87 long double
    std::memcpy(&bits.Significand, &value, sizeof bits.Significand);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&value) + 8, sizeof bits.SignExponent);
    return bits;
}

}  // namespace

std::optional<double> DecimalToDouble(std::string_view significand, long exponent, std::uint64_t mantissa, long power,
                                      bool dropped) {
    // Fast path: one extended operation on exact operands rounds the decimal
    // once; its result lies between 1e-27 and 1e46, where narrowing to double
    // is plain rounding to nearest. SmallDecimalToExtended does the same.
    if (!dropped && power >= -MaxExactPower && power <= MaxExactPower)
        return static_cast<double>(ExactlyScaled(mantissa, power));
    const std::optional<TExtendedBits> extended = StrtoldToExtended(significand, exponent);
    if (!extended) return std::nullopt;  // the value left the extended range
    return NarrowToDouble(*extended);
}

}  // namespace rotavix::internal::detail
