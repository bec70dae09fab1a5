#pragma once
// sqrt(n) rounded to the nearest integer for n = m * 2^63 or m * 2^64 (m >= 2^63),
// the core of TSoftExtended's square root: a double estimate of the root
// and one Newton step whose reciprocal comes from a table give sqrt(n) to
// within 2^-18, which decides the rounding unless sqrt(n) lies within 2^-17
// of a midpoint; there an exact integer test of the nearest candidate
// decides (and would correct a candidate the bounds below missed, step by
// step, which no input has been seen to need).

#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "base/bit_cast.h"
#include "target/wide_arith.h"
#include "extended/u128.h"

namespace rotavix::internal::soft {

// 1 / sqrt(x) at the middle of [i / 64, (i + 1) / 64) for i in [64, 256),
// so for x in [1, 4) within 2^-8 relative; in float, which holds that.
constexpr std::array<float, 192> MakeReciprocalRootTable() {
    std::array<float, 192> table{};
    for (int i = 64; i < 256; ++i) {
        const double x = (i + 0.5) / 64;
        double r = 0.5;  // Newton's iteration for 1 / sqrt(x) converges from 0.5 on [1, 4)
        for (int step = 0; step < 40; ++step) r = r * (1.5 - 0.5 * x * r * r);
        table[i - 64] = static_cast<float>(r);
    }
    return table;
}
inline constexpr std::array<float, 192> ReciprocalRootTable = MakeReciprocalRootTable();

// floor(sqrt(n)) by Newton's iteration from above (it decreases to the floor):
// the compile-time path.
constexpr std::uint64_t NewtonRoot(u128 n) {
    u128 x = ~std::uint64_t{0};
    for (u128 next = (x + n / x) >> 1; next < x; next = (x + n / x) >> 1) x = next;
    return static_cast<std::uint64_t>(x);
}

// n = m * 2^(63 + odd).
constexpr u128 Radicand(std::uint64_t m, bool odd) {
    return TimesTwoTo63Or64(m, !odd);
}

// sqrt(n) ~ Root + Step * 2^-32, within 2^-18, for n = m * 2^(63 + odd),
// m >= 2^63 (at run time only: it takes a double root).
struct TRootEstimate {
    std::uint64_t Root;  // in [2^63, 2^64)
    std::int64_t Step;   // below 2^44.1 in magnitude
};

constexpr TRootEstimate EstimateRoot(std::uint64_t m, bool odd) {
    using u64 = std::uint64_t;
    using i64 = std::int64_t;
    using i128 = __int128;
    // d = n / 2^66 in [2^60, 2^62), from m's top 53 bits (within 2^-52
    // relative, and below 2^62, so that its root is below 2^31), and x =
    // d / 2^60 in [1, 4), both made from bits: no integer conversion.
    constexpr int FractionBits = 52;
    const u64 fraction = (m >> 11) & ((u64{1} << FractionBits) - 1);
    const double d = BitCast<double>(fraction | (u64{1023 + 60} + odd) << FractionBits);
    const double x = BitCast<double>(fraction | (u64{1023} + odd) << FractionBits);
    // sqrt(d) in [2^30, 2^31) has the exponent field 1053, whose low bit
    // lands on bit 63 when the fraction moves up 11 bits: q0 = sqrt(d) * 2^33,
    // exactly, within 2^-53 (d's) + 2^-53 (the root's rounding) relative of
    // sqrt(n): 2^12.
    const u64 q0 = BitCast<u64>(std::sqrt(d)) << 11;
    // R = 2^62 / sqrt(x), so that 1 / (2 q0) = R * 2^-126, within 2^-30.2:
    // the table (indexed by floor(64 x)) within 2^-8, two Newton steps
    // (error 1.5 e^2 each). It does not wait for the root above.
    double r = ReciprocalRootTable[(m >> (57 - odd)) - 64];
    r = r * (1.5 - 0.5 * x * r * r);
    r = r * (1.5 - 0.5 * x * r * r);
    const auto reciprocal = static_cast<u64>(static_cast<i64>(r * 0x1p62));
    // The Newton step (n - q0^2) / (2 q0) with 32 bits below the point: it
    // is below 2^12.1 in magnitude, so the reciprocal's error moves it by
    // less than 2^-18.1; the step's own error (q0 - sqrt(n))^2 / (2 q0), the
    // 20 bits dropped from n - q0^2 (below 2^77.1 in magnitude) and the
    // truncations move it by less than 2^-30.
    // The products are the target's 64 x 64 -> 128-bit ones (a library call
    // for u128 in WebAssembly); the signed one from the unsigned product,
    // less 2^64 times the reciprocal for a negative factor.
    const auto excess = static_cast<i128>(Radicand(m, odd) - MulWide(q0, q0));
    const auto high = static_cast<u64>(static_cast<i64>(excess >> 20));
    const u128 scaled = MulWide(high, reciprocal) - (high >> 63 ? u128{reciprocal} << 64 : 0);
    return {q0, static_cast<i64>(static_cast<i128>(scaled) >> 74)};
}

// The integer nearest to the estimate: F = floor(sqrt(n)) or F + 1.
constexpr std::uint64_t RootCandidate(std::uint64_t m, bool odd) {
    if (std::is_constant_evaluated()) return NewtonRoot(Radicand(m, odd));
    const TRootEstimate estimate = EstimateRoot(m, odd);
    // Root plus a step below 2^12.1: a sum past 2^64 wraps below 2^62, and
    // is F + 1 = 2^64, whose turn F takes.
    const std::uint64_t q = estimate.Root + static_cast<std::uint64_t>((estimate.Step + (std::int64_t{1} << 31)) >> 32);
    return q >> 62 ? q : ~std::uint64_t{0};
}

// sqrt(n) rounded to the nearest integer (never a tie: (q + 1/2)^2 is not
// an integer), for n = m * 2^(63 + odd), m >= 2^63; the result is below 2^64
// (n < 2^128 - 2^64).
constexpr std::uint64_t RoundedSquareRoot(std::uint64_t m, bool odd) {
    using i128 = __int128;
    if (!std::is_constant_evaluated()) {
        // The estimate's 32 bits below the point, at least 2^-17 from a half:
        // sqrt(n), within 2^-18 of the estimate, rounds the same way.
        const TRootEstimate estimate = EstimateRoot(m, odd);
        const auto below = static_cast<std::uint32_t>(estimate.Step);
        constexpr std::uint32_t Half = std::uint32_t{1} << 31, Window = std::uint32_t{1} << 15;
        if (static_cast<std::uint32_t>(below - (Half - Window)) >= 2 * Window) [[likely]]
            return estimate.Root + static_cast<std::uint64_t>(estimate.Step >> 32) + (below >> 31);
    }
    const u128 n = Radicand(m, odd);
    std::uint64_t q = RootCandidate(m, odd);
    const auto remainder = [n](std::uint64_t root) { return static_cast<i128>(n - MulWide(root, root)); };
    i128 r = remainder(q);  // exact: |r| < 2^127
    // q is F or F + 1 exactly when -(2q - 1) <= r <= 2q; else step to F.
    if (static_cast<u128>(r + 2 * i128{q} - 1) > 4 * u128{q} - 1) [[unlikely]] {
        for (; r < 0; r = remainder(q)) --q;
        for (; r > 2 * i128{q}; r = remainder(q)) ++q;
    }
    // For q = F: F + (r > F). For q = F + 1 (r < 0, and n - F^2 = r + 2q - 1):
    // F + (r + q > 0). Both in one expression, r + q > 0 being true for q = F.
    return q - 1 + (r + i128{q} > 0) + (r > i128{q});
}

}  // namespace rotavix::internal::soft
