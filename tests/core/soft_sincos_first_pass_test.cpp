// The first pass of the software sine and cosine (soft_sincos_first_pass.h)
// against the 4-word pass: the node path within its error bound, the
// rounding where it decides, and the arguments it leaves to the 2-word kernel.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "extended_bits_print.h"
#include "extended/soft_sincos_first_pass.h"
#include "extended/soft_trig_kernels.h"

namespace rotavix::internal {
namespace {

// The node path's bound in the rounding decision: 2^32 units of the last
// word, times 2^lz once normalised.
TEST(SoftSinCosFirstPass, RoundsOnlyOutsideTheNodePathsBound) {
    using soft_trig::TApprox;
    constexpr std::uint64_t Half = std::uint64_t{1} << 63, Bound = std::uint64_t{1} << 32;
    constexpr std::uint64_t Lz7 = std::uint64_t{1} << 56;  // 7 leading zeros
    struct Row {
        const char* name;
        TApprox<2> y;
        bool decided;
        TExtendedBits result;
    };
    const Row rows[] = {
        {"2^32 units above the midpoint", {{{Half + Bound, Half}}, 0},     false, {}},
        {"2^32 + 1 above",                {{{Half + Bound + 1, Half}}, 0}, true,  Ext(0x3ffe, 0x8000000000000001)},
        {"2^32 below",                    {{{Half - Bound, Half}}, 0},     false, {}},
        {"2^32 + 1 below",                {{{Half - Bound - 1, Half}}, 0}, true,  Ext(0x3ffe, 0x8000000000000000)},
        {"lz 7, 2^39 above",              {{{Lz7 + Bound, Lz7}}, 0},       false, {}},
        {"lz 7, past the bound",          {{{Lz7 + Bound + 1, Lz7}}, 0},   true,  Ext(0x3ff7, 0x8000000000000001)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TExtendedBits result{};
        EXPECT_EQ(soft_trig::RoundToExtended(row.y, false, false, result, soft_trig::FineErrorUnits), row.decided);
        TExtendedBits fine{};
        EXPECT_EQ(soft_trig::RoundFine(wide::AsU128(row.y.Value), false, fine), row.decided);
        if (row.decided) {
            EXPECT_EQ(result, row.result);
            EXPECT_EQ(fine, row.result);
        }
    }
}

// The node path of the first pass against the 4-word kernel (whose own
// error is below 2^-250): its results must lie within their bound, and
// round as the 4-word ones wherever they decide, at the ends of each
// interval between nodes, at the ends of the path's range and on random
// arguments between. The largest difference seen is reported.
// |r| 2^128, multiples of 2^56, over the node path's range: the ends of each
// interval between nodes, the ends of the range and random ones between.
std::vector<u128> NodeArguments() {
    std::vector<u128> arguments;
    constexpr u128 Step = u128{1} << 120, Least = u128{1} << 56;
    const u128 Pi66Quarter = (u128{0xC90FDAA22168C234} << 64) | 0xC000000000000000;  // pi66/4, exact
    for (u128 node = 2 * Step; node <= Pi66Quarter; node += Step) {  // 2^-7 is the node j = 2
        for (const u128 r : {node, node + Step / 2 + Least, node + Step - Least})  // d = 0, above 2^-9, below 2^-8
            if (r <= Pi66Quarter) arguments.push_back(r);
    }
    arguments.push_back(Pi66Quarter);
    std::mt19937_64 random(12);
    while (arguments.size() < 100000) {
        const u128 r = ((u128{random()} << 64) | random()) % (Pi66Quarter - (u128{1} << 121)) + (u128{1} << 121);
        arguments.push_back(r & ~(Least - 1));
    }
    return arguments;
}

TEST(SoftSinCosFirstPass, NodePathWithinItsBound) {
    using soft_trig::TApprox;
    using wide::u64;
    u128 largest = 0;
    for (const u128 r : NodeArguments()) {
        const int shift = std::countl_zero(static_cast<u64>(r >> 64));
        const wide::TWide<2> magnitude = wide::FromU128(r << shift);
        TApprox<2> s2, c2;
        TApprox<4> s4, c4;
        ASSERT_EQ(soft_trig::SinCosFirstPass(magnitude, shift, s2, c2), soft_trig::FineErrorUnits);
        soft_trig::SinCosKernel(magnitude, shift, s4, c4);
        for (const auto& [first, wider] : {std::pair{s2, s4}, std::pair{c2, c4}}) {
            ASSERT_EQ(first.Scale, 0);
            ASSERT_EQ(wider.Scale, 0);
            const u128 a = wide::AsU128(first.Value);
            const u128 b = (u128{wider.Value.W[3]} << 64 | wider.Value.W[2]) + (wider.Value.W[1] >> 63);
            const u128 difference = a > b ? a - b : b - a;
            ASSERT_LT(difference, soft_trig::FineErrorUnits)
                << "r 2^64 = " << static_cast<double>(static_cast<u64>(r >> 64)) << ", difference 2^-128 x "
                << static_cast<double>(difference);
            largest = std::max(largest, difference);
            // RoundFine on the u128 decides and rounds as RoundToExtended does.
            TExtendedBits firstResult, widerResult, fineResult{};
            const bool decided = soft_trig::RoundToExtended(first, false, false, firstResult, soft_trig::FineErrorUnits);
            ASSERT_EQ(soft_trig::RoundFine(a, false, fineResult), decided);
            if (!decided) continue;
            ASSERT_EQ(fineResult, firstResult);
            ASSERT_TRUE(soft_trig::RoundToExtended(wider, false, false, widerResult));
            ASSERT_EQ(firstResult, widerResult);
        }
    }
    RecordProperty("largest_difference", std::to_string(static_cast<double>(largest)));
    std::printf("[ report   ] the node path's largest difference: %.4g x 2^-128 (bound %.4g)\n",
                static_cast<double>(largest), static_cast<double>(soft_trig::FineErrorUnits));
}

// The single-word pass against the 4-word kernel: within its bound, in units
// of 2^-64, on the node path's arguments. The largest difference seen is
// reported.
TEST(SoftSinCosFirstPass, CoarsePassWithinItsBound) {
    using soft_trig::TApprox;
    using wide::u64;
    double largest = 0;
    for (const u128 r : NodeArguments()) {
        const int shift = std::countl_zero(static_cast<u64>(r >> 64));
        TApprox<4> s4, c4;
        soft_trig::SinCosKernel(wide::FromU128(r << shift), shift, s4, c4);
        u64 s, c;
        soft_trig::CoarseSinCos(r, s, c);
        for (const auto& [coarse, wider] : {std::pair{s, s4}, std::pair{c, c4}}) {
            // The 4-word value in units of 2^-64, its fraction kept as a double.
            const double exact = static_cast<double>(wider.Value.W[2]) * 0x1p-64;
            const std::int64_t whole = static_cast<std::int64_t>(coarse - wider.Value.W[3]);
            const double difference = std::abs(static_cast<double>(whole) - exact);
            ASSERT_LT(difference, static_cast<double>(soft_trig::CoarseErrorUnits))
                << "r 2^64 = " << static_cast<double>(static_cast<u64>(r >> 64));
            largest = std::max(largest, difference);
        }
    }
    RecordProperty("largest_difference", std::to_string(largest));
    std::printf("[ report   ] the coarse pass's largest difference: %.4g x 2^-64 (bound %.4g)\n", largest,
                static_cast<double>(soft_trig::CoarseErrorUnits));
}

// The node path takes |r| from 2^-7 and whole multiples of 2^-72; below, or
// with a bit further down, the 2-word kernel with its own bound does.
TEST(SoftSinCosFirstPass, NodePathTakesOnlyWhatItCanHold) {
    using soft_trig::TApprox;
    struct Row {
        const char* name;
        wide::TWide<2> magnitude;
        int shift;
        std::uint64_t units;
    };
    constexpr std::uint64_t Top = 0xA000000000000000;
    const Row rows[] = {
        {"2^-7 x 1.25",                     {{0, Top}},                      6, soft_trig::FineErrorUnits},
        {"2^-8 x 1.25",                     {{0, Top}},                      7, soft_trig::ErrorUnits},
        {"2^-1 x 1.25, last bit 2^-72",     {{std::uint64_t{1} << 56, Top}}, 0, soft_trig::FineErrorUnits},
        {"2^-1 x 1.25, last bit 2^-73",     {{std::uint64_t{1} << 55, Top}}, 0, soft_trig::ErrorUnits},
        {"2^-7 x 1.25, last bit 2^-72",     {{std::uint64_t{1} << 62, Top}}, 6, soft_trig::FineErrorUnits},
        {"2^-7 x 1.25, last bit 2^-73",     {{std::uint64_t{1} << 61, Top}}, 6, soft_trig::ErrorUnits},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TApprox<2> s2, c2;
        TApprox<4> s4, c4;
        EXPECT_EQ(soft_trig::SinCosFirstPass(row.magnitude, row.shift, s2, c2), row.units);
        soft_trig::SinCosKernel(row.magnitude, row.shift, s4, c4);
        TExtendedBits first, wider;
        ASSERT_TRUE(soft_trig::RoundToExtended(s2, false, false, first, row.units));
        ASSERT_TRUE(soft_trig::RoundToExtended(s4, false, false, wider));
        EXPECT_EQ(first, wider);
        ASSERT_TRUE(soft_trig::RoundToExtended(c2, false, false, first, row.units));
        ASSERT_TRUE(soft_trig::RoundToExtended(c4, false, false, wider));
        EXPECT_EQ(first, wider);
    }
}

}  // namespace
}  // namespace rotavix::internal
