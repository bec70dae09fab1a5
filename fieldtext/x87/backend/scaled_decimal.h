#pragma once
// The x87 backend's short decimals: mantissa * 10^power rounded once to
// extended by the x87 unit, then to double, and carried as an extended value,
// which stays on the x87 stack on its way into the record.

#include <cstdint>

#include "fieldtext/decimal_to_extended.h"

namespace rotavix::internal {

// A field's value, exactly a double.
using TFieldValue = long double;

namespace detail {

inline constexpr long double PowersOfTen[MaxExactPower + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// The same powers as doubles, exact up to 10^22: an operand loaded from a
// double is one plain load, where an 80-bit load is microcoded.
inline constexpr int MaxDoublePower = 22;
inline constexpr double DoublePowersOfTen[MaxDoublePower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// mantissa * 10^power rounded once to extended by the x87 unit, then to
// double to nearest: one extended operation on exact operands (|power| <= 27).
template <class TInteger>
[[gnu::always_inline]] inline long double ExactlyScaled(TInteger mantissa, long power) {
    const auto m = static_cast<long double>(mantissa);
    long double extended;
    if (power >= 0)
        extended = power <= MaxDoublePower ? m * DoublePowersOfTen[power] : m * PowersOfTen[power];
    else
        extended = power >= -MaxDoublePower ? m / DoublePowersOfTen[-power] : m / PowersOfTen[-power];
    return static_cast<double>(extended);
}

// -mantissa or mantissa (nonzero) times 10^power, |power| <= 27, by the reading rule.
[[gnu::always_inline]] inline TFieldValue SignedScaled(std::uint64_t mantissa, long power, bool negative) {
    // The sign goes into the integer (rounding is symmetric), which costs no
    // branch where signs are random. mantissa is below 2^63.
    const auto magnitude = static_cast<std::int64_t>(mantissa);
    return ExactlyScaled(negative ? -magnitude : magnitude, power);
}

}  // namespace detail
}  // namespace rotavix::internal
