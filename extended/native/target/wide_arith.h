#pragma once
// The 64 x 64 -> 128-bit product, the 128 / 64-bit division and the 128-bit
// shifts of the software arithmetic, on targets whose compilers do them well
// with unsigned __int128 (x86-64, arm64). wasm/target/wide_arith.h gives the
// same integers in WebAssembly.

#include <cstdint>

#include "extended/u128.h"

namespace rotavix::internal {

constexpr u128 MulWide(std::uint64_t a, std::uint64_t b) { return u128{a} * b; }

// v << s and v >> s for 0 <= s < 128.
constexpr u128 ShiftLeftWide(u128 v, int s) { return v << s; }
constexpr u128 ShiftRightWide(u128 v, int s) { return v >> s; }

// floor(n / d) and n mod d for a 64-bit d >= 2^63 and n < d * 2^64, so that
// the quotient fits in 64 bits.
constexpr std::uint64_t DivideWide(u128 n, std::uint64_t d, std::uint64_t& remainder) {
    const auto q = static_cast<std::uint64_t>(n / d);
    remainder = static_cast<std::uint64_t>(n - u128{q} * d);
    return q;
}

}  // namespace rotavix::internal
