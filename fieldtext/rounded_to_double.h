#pragma once
// The second rounding of the decimal readers on the first one's bits: an
// extended value, (keep + up) * 2^lowestBitExponent, to double, without its
// extended encoding between them.

#include <cstdint>

#include "base/bit_cast.h"

namespace rotavix::internal {

// keep has bit 63 set; keep + up may be 2^64. Where keep * 2^lowestBitExponent
// lies in [2^-1022, 2^1023), NarrowToDouble rounds the value to its top 53
// bits, to nearest, ties to even, and so does this: with kept = keep >> 11
// and rest = (keep & 0x7ff) + up, from 0 to 2^11, it goes up when rest > 2^10
// or rest = 2^10 with kept odd, that is when rest + (kept & 1) + 2^10 - 1
// reaches 2^11; rest = 2^11, the carry of keep + up, goes up too, to the
// exact kept + 1. A carry into 2^1023 gives 2^1023 exactly, as truncation would.
[[gnu::always_inline]] inline double RoundedToDouble(std::uint64_t keep, std::int64_t lowestBitExponent, bool up,
                                                     bool negative) {
    const std::uint64_t kept = keep >> 11;
    const std::uint64_t rest = (keep & 0x7ff) + (up ? 1 : 0);
    const std::uint64_t roundUp = (rest + (kept & 1) + 0x3ff) >> 11;
    // kept * 2^(lowestBitExponent + 11) has the biased exponent
    // lowestBitExponent + 11 + 52 + 1023. kept has bit 52 set: the exponent
    // field goes in one lower, and the carry of kept + roundUp to 2^53 steps
    // into the next binade by itself.
    const auto biased = static_cast<std::uint64_t>(lowestBitExponent + 11 + 52 + 1023);
    const std::uint64_t bits = ((biased - 1) << 52) + kept + roundUp;
    return BitCast<double>(bits | static_cast<std::uint64_t>(negative) << 63);
}

}  // namespace rotavix::internal
