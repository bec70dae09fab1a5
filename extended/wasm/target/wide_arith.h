#pragma once
// The 64 x 64 -> 128-bit product and the 128 / 64-bit division of the
// software arithmetic in WebAssembly, which has neither: 128-bit integers
// there are library calls, a general 128 x 128 product and a division that
// goes bit by bit. The product here is built from 32-bit halves, the
// quotient from double estimates and exact corrections; both give exactly
// the integers of native/target/wide_arith.h.

#include <bit>
#include <cstdint>
#include <type_traits>

#include "base/bit_cast.h"
#include "extended/u128.h"

namespace rotavix {

// n within a relative 2^-52 (n > 0): its leading 63 bits, rounded to a
// double, times the power of two that is cut off.
inline double ApproximateDouble(u128 n) {
    const auto high = static_cast<std::uint64_t>(n >> 64);
    const int lz = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(n));
    const auto top = static_cast<std::int64_t>(static_cast<std::uint64_t>((n << lz) >> 65));  // bit 62 set
    const double scale = BitCast<double>(static_cast<std::uint64_t>(1023 + 65 - lz) << 52);  // 2^(65 - lz)
    return static_cast<double>(top) * scale;
}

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
    using i64 = std::int64_t;
    if (std::is_constant_evaluated() || n == 0) {
        remainder = static_cast<u64>(n % d);
        return static_cast<u64>(n / d);
    }
    // n and d within a relative 2^-52 each and the double quotient rounded:
    // within a relative 2^-50 of n / d < 2^64, so within 2^14. Less 2^15 and
    // truncated to even, the estimate q lies below n / d by less than 2^16.
    const double dd = static_cast<double>(static_cast<i64>(d >> 1)) * 2.0;
    const double estimate = ApproximateDouble(n) / dd - 0x1p15;
    u64 q = estimate > 0.0 ? static_cast<u64>(static_cast<i64>(estimate * 0.5)) << 1 : 0;
    u128 rest = n - MulWide(q, d);  // below 2^16 d < 2^80
    // The same for rest / d < 2^16, now within 2^-33 of the truth: less one
    // and truncated it is low by at most 2.
    const double more = static_cast<double>(static_cast<i64>(static_cast<u64>(rest >> 17))) * 0x1p17 / dd;
    if (more > 1.0) {
        const auto step = static_cast<u64>(static_cast<i64>(more - 1.0));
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

}  // namespace rotavix
