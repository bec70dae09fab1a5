#pragma once
// The 64 x 64 -> 128-bit product, the 128 / 64-bit division and the 128-bit
// shifts by a variable count from 64-bit pieces, for targets without them
// (WebAssembly: wasm/target/wide_arith.h), where 128-bit integers are library
// calls that pass their operands and result through memory: a general
// 128 x 128 product, a division that goes bit by bit, and the shifts. The
// product is built from 32-bit halves, the quotient from two 32-bit quotient
// digits, each from one 64-bit division and exact corrections; all give
// exactly the integers that u128 arithmetic gives. Plain C++, so the tests
// check it on every target.

#include <cstdint>

#include "extended/u128.h"

namespace rotavix::internal::halves {

constexpr u128 MulWide(std::uint64_t a, std::uint64_t b) {
    using u64 = std::uint64_t;
    const u64 a0 = a & 0xffffffff, a1 = a >> 32, b0 = b & 0xffffffff, b1 = b >> 32;
    // The bits from 2^32 up, in two sums that stay below 2^64:
    // (2^32 - 1)^2 + (2^32 - 1) = 2^64 - 2^32.
    const u64 cross = a1 * b0 + (a0 * b0 >> 32);
    const u64 middle = (cross & 0xffffffff) + a0 * b1;
    const u64 top = a1 * b1 + (cross >> 32) + (middle >> 32);
    return u128{top} << 64 | a * b;  // the low word is the product modulo 2^64
}

// floor(n / d) and n mod d for a 64-bit d >= 2^63 and n < d * 2^64, so that
// the quotient fits in 64 bits.
constexpr std::uint64_t DivideWide(u128 n, std::uint64_t d, std::uint64_t& remainder) {
    using u64 = std::uint64_t;
    constexpr u64 Digit = 0xffffffff;
    // Long division in base 2^32 by the two digits of d (Knuth's algorithm D
    // for a dividend of four digits): d's top digit is at least 2^31, so the
    // trial quotient top / dHigh exceeds the true digit by at most 2, and
    // comparing the trial's product with d's low digit against the partial
    // remainder corrects it, the remainder staying below 2^32 while that
    // comparison is made.
    const u64 high = static_cast<u64>(n >> 64), low = static_cast<u64>(n);
    const u64 dHigh = d >> 32, dLow = d & Digit;
    const auto digit = [&](u64 top, u64 next) {  // floor((top 2^32 + next) / d) < 2^32, for top < d
        u64 q = top / dHigh, rest = top - q * dHigh;
        while (q > Digit || q * dLow > (rest << 32 | next)) {
            --q;
            rest += dHigh;
            if (rest > Digit) break;
        }
        return q;
    };
    // The first digit from high and low's upper half; the partial remainder
    // is below d, so that modulo 2^64 it is exact.
    const u64 q1 = digit(high, low >> 32);
    const u64 partial = (high << 32 | low >> 32) - q1 * d;
    const u64 q0 = digit(partial, low & Digit);
    remainder = (partial << 32 | (low & Digit)) - q0 * d;
    return q1 << 32 | q0;
}

// v << s and v >> s for 0 <= s < 128, from the two words.
constexpr u128 ShiftLeftWide(u128 v, int s) {
    using u64 = std::uint64_t;
    const u64 high = static_cast<u64>(v >> 64), low = static_cast<u64>(v);
    if (s >= 64) return u128{low << (s - 64)} << 64;
    // (low >> 1) >> (63 - s): low >> (64 - s) without a shift by 64 at s = 0.
    return u128{high << s | (low >> 1) >> (63 - s)} << 64 | (low << s);
}

constexpr u128 ShiftRightWide(u128 v, int s) {
    using u64 = std::uint64_t;
    const u64 high = static_cast<u64>(v >> 64), low = static_cast<u64>(v);
    if (s >= 64) return high >> (s - 64);
    return u128{high >> s} << 64 | (low >> s | (high << 1) << (63 - s));
}

}  // namespace rotavix::internal::halves
