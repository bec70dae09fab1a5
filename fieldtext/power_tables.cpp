#include "fieldtext/power_tables.h"

#include <array>
#include <cstddef>

#include "fieldtext/big_unsigned.h"

namespace rotavix::internal {
namespace {

constexpr std::uint32_t Pow5To13 = 1220703125;  // the largest power of 5 in 32 bits; 5^27 = 5^13 * 5^13 * 5

TPower TopBits(const TBigUnsigned& v, int extraExponent) {
    const int length = v.BitLength();
    return {{v.BitsBelow(length), v.BitsBelow(length - 64)}, extraExponent + length - 128};
}

using TCoarseTable = std::array<TPower, MaxCoarse - MinCoarse + 1>;

TCoarseTable MakeCoarseTable() {
    TCoarseTable table;
    // Positive: 10^(27 i) = 5^(27 i) * 2^(27 i), 5^(27 i) exact.
    TBigUnsigned power(0, 1);
    for (int i = 0; i <= MaxCoarse; ++i) {
        if (i > 0) {
            power.MultiplyAdd(Pow5To13, 0);
            power.MultiplyAdd(Pow5To13, 0);
            power.MultiplyAdd(5, 0);
        }
        table[static_cast<std::size_t>(i - MinCoarse)] = TopBits(power, CoarseStep * i);
    }
    // Negative: 5^-k ~ floor(2^Scale / 5^k) * 2^-Scale, with Scale large
    // enough that the quotient always has more than 192 bits; the floors
    // compose: floor(floor(x / a) / b) = floor(x / (a b)).
    constexpr int Scale = 11808;  // > 27 * 185 * log2(5) + 192
    TBigUnsigned reciprocal(0, 1);
    reciprocal.ShiftLeft(Scale);
    for (int i = -1; i >= MinCoarse; --i) {
        reciprocal.Divide(Pow5To13);
        reciprocal.Divide(Pow5To13);
        reciprocal.Divide(5);
        table[static_cast<std::size_t>(i - MinCoarse)] = TopBits(reciprocal, CoarseStep * i - Scale);
    }
    return table;
}

}  // namespace

const TPower& CoarsePowerOfTen(int i) {
    static const TCoarseTable table = MakeCoarseTable();
    return table[static_cast<std::size_t>(i - MinCoarse)];
}

}  // namespace rotavix::internal
