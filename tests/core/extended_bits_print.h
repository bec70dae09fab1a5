#pragma once
// Prints an extended value's bits as sign-exponent:significand in hex
// (3fff:8000000000000000 is 1), so a failed comparison shows them.

#include <cstdio>
#include <ostream>

#include "extended/extended_bits.h"

namespace rotavix::internal {

inline void PrintTo(const TExtendedBits& bits, std::ostream* os) {
    char text[24];
    std::snprintf(text, sizeof text, "%04x:%016llx", bits.SignExponent,
                  static_cast<unsigned long long>(bits.Significand));
    *os << text;
}

// An extended value from its bits, written in the order PrintTo prints them.
constexpr TExtendedBits Ext(std::uint16_t signExponent, std::uint64_t significand) {
    return {significand, signExponent};
}

}  // namespace rotavix::internal
