#pragma once
// The 64 x 64 -> 128-bit product and the 128 / 64-bit division from 64-bit
// pieces, for targets without either (WebAssembly: wasm/target/wide_arith.h),
// where 128-bit integers are library calls, a general 128 x 128 product and a
// division that goes bit by bit. The product is built from 32-bit halves, the
// quotient from double estimates and exact corrections; both give exactly
// the integers that u128 arithmetic gives. Plain C++, so the tests check it
// on every target.

#include <cstdint>
#include <type_traits>

#include "extended/u128.h"

namespace rotavix::internal::halves {

constexpr u128 MulWide(std::uint64_t a, std::uint64_t b) {
    using u64 = std::uint64_t;
    const u64 a0 = a & 0xffffffff, a1 = a >> 32, b0 = b & 0xffffffff, b1 = b >> 32;
    const u64 low = a0 * b0, cross1 = a1 * b0, cross2 = a0 * b1, high = a1 * b1;
    // (low >> 32) + low halves of the cross terms: below 3 * 2^32, no carry lost.
    const u64 middle = (low >> 32) + (cross1 & 0xffffffff) + (cross2 & 0xffffffff);
    const u64 top = high + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32);
    return u128{top} << 64 | ((middle << 32) | (low & 0xffffffff));
}

// floor(n / d) and n mod d for a 64-bit d >= 2^63 and n < d * 2^64, so that
// the quotient fits in 64 bits.
constexpr std::uint64_t DivideWide(u128 n, std::uint64_t d, std::uint64_t& remainder) {
    using u64 = std::uint64_t;
    if (std::is_constant_evaluated()) {
        remainder = static_cast<u64>(n % d);
        return static_cast<u64>(n / d);
    }
    // n and d within a relative 2^-52 each (WebAssembly converts unsigned
    // integers to doubles in one instruction) and the double quotient
    // rounded: within a relative 2^-50 of n / d < 2^64, so within 2^14. Less
    // 2^15 and truncated, the estimate q lies below n / d by less than 2^16.
    const auto dd = static_cast<double>(d);
    const double nd = static_cast<double>(static_cast<u64>(n >> 64)) * 0x1p64 + static_cast<double>(static_cast<u64>(n));
    const double estimate = nd / dd - 0x1p15;
    u64 q = estimate > 0.0 ? static_cast<u64>(estimate) : 0;
    u128 rest = n - MulWide(q, d);  // below 2^16 d < 2^80
    // The same for rest / d < 2^16, now within 2^-34 of the truth: less one
    // and truncated it is low by at most 2.
    const double more = static_cast<double>(static_cast<u64>(rest >> 16)) * 0x1p16 / dd;
    if (more > 1.0) {
        const auto step = static_cast<u64>(more - 1.0);
        q += step;
        rest -= MulWide(step, d);
    }
    while (rest >= d) {
        rest -= d;
        ++q;
    }
    remainder = static_cast<u64>(rest);
    return q;
}

}  // namespace rotavix::internal::halves
