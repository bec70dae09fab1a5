#pragma once
// Eight decimal digits at a time, in one 64-bit word: the readers' long runs
// of digits and the short plain decimals. Byte 0 of a word is the text's first
// (lowest-addressed) byte, as a little-endian load gives it (every target).

#include <cstdint>
#include <cstring>

namespace rotavix::internal::detail {

inline constexpr std::uint64_t EightZeros = 0x3030303030303030;  // "00000000"

// The eight bytes at p, all of which must be readable.
[[gnu::always_inline]] inline std::uint64_t LoadEight(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether all eight bytes of v are '0' to '9': each high nibble 3, and each
// low nibble plus 6 still below 16 (a byte that carries out fails the first).
[[gnu::always_inline]] inline bool EightDigits(std::uint64_t v) {
    return ((v & 0xf0f0f0f0f0f0f0f0) | (((v + 0x0606060606060606) & 0xf0f0f0f0f0f0f0f0) >> 4)) == 0x3333333333333333;
}

// The number of the eight digit values in bytes 0..7 of v, byte 0 the most
// significant: pairs first, then the pairs of pairs, in two multiplications.
[[gnu::always_inline]] inline std::uint64_t EightDigitValues(std::uint64_t v) {
    v = v * 10 + (v >> 8);  // byte 2i: 10 * d[2i] + d[2i+1]
    v = ((v & 0x000000ff000000ff) * (100 + (1000000ull << 32)) +
         ((v >> 16) & 0x000000ff000000ff) * (1 + (10000ull << 32))) >> 32;
    return static_cast<std::uint32_t>(v);
}

}  // namespace rotavix::internal::detail
