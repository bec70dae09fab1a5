// Extended to double by the field reading rule, on the bits alone.

#include <algorithm>

#include "base/bit_cast.h"
#include "fieldtext/decimal_to_extended.h"

namespace rotavix::internal {

double NarrowToDouble(TExtendedBits value) {
    constexpr int ExtendedBias = TExtendedBits::Bias;  // 16383
    constexpr int DoubleBias = 1023;
    const std::uint64_t sign = value.Negative() ? std::uint64_t{1} << 63 : 0;
    const std::uint64_t infinity = std::uint64_t{0x7ff} << 52;
    std::uint64_t bits;
    if (value.BiasedExponent() == 0x7fff) {
        const std::uint64_t fraction = value.Significand << 1;  // without the explicit bit
        bits = fraction == 0 ? infinity : infinity | (std::uint64_t{1} << 51) | (fraction >> 12);
    } else if (value.Significand == 0) {
        bits = 0;
    } else {
        // The weight of the top set bit; bit 63 weighs 2^-16382 in a denormal.
        const int leading = std::countl_zero(value.Significand);
        const int top = std::max(value.BiasedExponent(), 1) - ExtendedBias - leading;
        const std::uint64_t normalized = value.Significand << leading;
        // A double's biased exponent field plus its significand with the
        // leading bit gives the bits with that field one higher: the "- 1".
        if (top >= 1024) {
            bits = infinity;
        } else if (top == 1023) {
            bits = (static_cast<std::uint64_t>(top + DoubleBias - 1) << 52) + (normalized >> 11);  // truncated
        } else if (top < -1074) {
            bits = 0;
        } else {
            // 53 bits for a normal double, fewer for a denormal one; a carry
            // out of the kept bits steps into the next exponent by itself.
            const int keptBits = top >= -1022 ? 53 : top + 1075;
            const int droppedBits = 64 - keptBits;
            std::uint64_t keep = normalized >> droppedBits;
            const std::uint64_t rest = normalized & ((std::uint64_t{1} << droppedBits) - 1);
            const std::uint64_t half = std::uint64_t{1} << (droppedBits - 1);
            if (rest > half || (rest == half && (keep & 1) != 0)) ++keep;
            bits = (top >= -1022 ? static_cast<std::uint64_t>(top + DoubleBias - 1) << 52 : 0) + keep;
        }
    }
    return BitCast<double>(bits | sign);
}

}  // namespace rotavix::internal
