#pragma once
// The 64 x 64 -> 128-bit product, the 128 / 64-bit division and the 128-bit
// shifts of the software arithmetic on x86-64: the product and the shifts as
// the compiler makes them (one MUL; SHLD or SHRD), the division as one DIV,
// which the compiler would reach through a library call that checks for the
// general case first. native/target/ and wasm/target/ give the same integers
// elsewhere.

#include <cstdint>
#include <type_traits>

#include "extended/u128.h"

namespace rotavix::internal {

constexpr u128 MulWide(std::uint64_t a, std::uint64_t b) { return u128{a} * b; }

// v << s and v >> s for 0 <= s < 128.
constexpr u128 ShiftLeftWide(u128 v, int s) { return v << s; }
constexpr u128 ShiftRightWide(u128 v, int s) { return v >> s; }

// floor(n / d) and n mod d for a 64-bit d >= 2^63 and n < d * 2^64, so that
// the quotient fits in 64 bits (DIV faults otherwise).
constexpr std::uint64_t DivideWide(u128 n, std::uint64_t d, std::uint64_t& remainder) {
    if (std::is_constant_evaluated()) {
        remainder = static_cast<std::uint64_t>(n % d);
        return static_cast<std::uint64_t>(n / d);
    }
    std::uint64_t q, r;
    asm("divq %[d]" : "=a"(q), "=d"(r) : "a"(static_cast<std::uint64_t>(n)), "d"(static_cast<std::uint64_t>(n >> 64)), [d] "rm"(d) : "cc");
    remainder = r;
    return q;
}

}  // namespace rotavix::internal
