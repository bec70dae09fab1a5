#pragma once
// The x87 double-extended format as plain bits, in the processor's own memory
// layout: a 64-bit significand with an explicit leading bit, then 16 bits of
// sign (bit 15) and biased exponent (bits 0-14, bias 16383). The software
// backend computes on these bits; on x86-64 they are a long double's first
// ten bytes, which lets tests compare the two backends bit for bit.

#include <cstdint>

namespace rotavix::internal {

struct TExtendedBits {
    std::uint64_t Significand = 0;
    std::uint16_t SignExponent = 0;

    static constexpr int Bias = 16383;
    static constexpr std::uint16_t ExponentMask = 0x7fff;
    static constexpr std::uint16_t SignMask = 0x8000;

    constexpr bool Negative() const { return (SignExponent & SignMask) != 0; }
    constexpr int BiasedExponent() const { return SignExponent & ExponentMask; }
    friend constexpr bool operator==(const TExtendedBits&, const TExtendedBits&) = default;
};

// The significand's explicit leading bit, and the bit below it, set in a quiet NaN.
inline constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
// The x87 default NaN ("real indefinite"), the result of an invalid operation: ffff:c000000000000000.
inline constexpr TExtendedBits DefaultNaN = {IntegerBit | QuietBit, 0xffff};

}  // namespace rotavix::internal
