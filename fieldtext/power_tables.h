#pragma once
// Powers of ten and reciprocal powers of five to 128 bits, for the decimal
// reader, in integer arithmetic.

#include <array>
#include <cstddef>
#include <cstdint>

#include "fieldtext/u128.h"

namespace rotavix::internal {

// A positive value ~ Significand * 2^Exponent with bit 127 of Significand
// set, truncated: never above the value, below it by less than 2^-127 of it.
struct TPower {
    TU128 Significand;
    int Exponent = 0;
};

inline constexpr int CoarseStep = 27;  // 10^q = 10^(27 i) * 5^j * 2^j, 0 <= j < 27
inline constexpr int MinCoarse = -185;
inline constexpr int MaxCoarse = 182;

const TPower& CoarsePowerOfTen(int i);  // 10^(27 i), MinCoarse <= i <= MaxCoarse

// 5^-k for k = 1..27 at [k - 1], from floor(2^256 / 5^k) (more than 192 bits),
// built by the compiler: the short decimals' path reads it without a guard.
constexpr std::array<TPower, 27> MakeReciprocalPowersOfFive() {
    std::array<std::uint32_t, 9> quotient{1};  // 2^256, most significant limb first
    std::array<TPower, 27> table{};
    for (int k = 1; k <= 27; ++k) {
        std::uint64_t remainder = 0;
        for (std::uint32_t& limb : quotient) {
            const std::uint64_t current = remainder << 32 | limb;
            limb = static_cast<std::uint32_t>(current / 5);
            remainder = current % 5;
        }
        auto bit = [&](int position) {  // position 0 is the least significant bit
            return quotient[static_cast<std::size_t>(8 - position / 32)] >> (position % 32) & 1;
        };
        int length = 9 * 32;
        while (bit(length - 1) == 0) --length;
        TPower& power = table[static_cast<std::size_t>(k - 1)];
        for (int position = length - 1; position >= length - 128; --position) {
            power.Significand = ShiftLeft(power.Significand, 1);
            power.Significand.Lo |= bit(position);
        }
        power.Exponent = length - 128 - 256;
    }
    return table;
}
inline constexpr std::array<TPower, 27> ReciprocalPowersOfFive = MakeReciprocalPowersOfFive();

}  // namespace rotavix::internal
