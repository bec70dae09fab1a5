// The 128-bit product, the division's quotient digits and the shifts from
// 64-bit pieces (extended/wide_halves.h, WebAssembly's) against u128
// arithmetic, at the places where their carries and corrections change.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "extended/wide_halves.h"

namespace rotavix::internal {
namespace {

using u64 = std::uint64_t;
constexpr u64 Ones = ~u64{0};

// The partial sums of the halves' product sit at their bounds when every
// half is 2^32 - 1, and carry between the words when only some are.
TEST(MulWide, FromHalvesAsU128ProductGivesIt) {
    const struct Row {
        u64 a, b;
    } rows[] = {
        {0, Ones},
        {1, Ones},
        {Ones, Ones},                                   // (2^64 - 1)^2: every sum at its bound
        {0xffffffff, 0xffffffff},                       // low halves only
        {0xffffffff00000000, 0xffffffff00000000},       // high halves only
        {0xffffffff00000000, 0xffffffff},               // one cross term
        {0x00000001ffffffff, 0xffffffff00000001},       // carries out of the middle sum
        {u64{1} << 63, u64{1} << 63},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.a << " * " << row.b);
        EXPECT_EQ(halves::MulWide(row.a, row.b), u128{row.a} * row.b);
        EXPECT_EQ(halves::MulWide(row.b, row.a), u128{row.a} * row.b);
    }
    static_assert(halves::MulWide(Ones, Ones) == u128{Ones} * Ones);
}

// Dividends whose trial quotient digits need no, one and two corrections,
// with the partial remainder passing 2^32 during them, and a trial digit of
// 2^32 or more.
TEST(DivideWide, TrialDigitsCorrectedAsU128DivisionGivesThem) {
    const struct Row {
        u128 n;
        u64 d;
    } rows[] = {
        {u128{0x22eb92502318fa4e} << 64 | Ones, 0xa245bd5fbb686f68},                  // none, then one
        {u128{0x694ec29a405da7bb} << 64 | Ones, 0x800000387935c08e},                  // one, then none
        {u128{0xf8833635915b86aa} << 64 | Ones, 0xf8833635915bd1b4},                  // one, remainder past 2^32
        {u128{0x797efaca4dbd97e3} << 64 | 0x451ac15e436fcbe8, 0x800000bad29376c1},    // two, both digits
        {u128{0xb0bb3e55b6d67b31} << 64 | Ones, 0xb0bb3e55b6d6c3ee},                  // the low digit past 2^32
        {u128{0xfffffffffffffffe} << 64 | Ones, Ones},                                // trial digits above 2^32 - 1
        {u128{0x80000000ffffffff} << 64, 0x80000001ffffffff},                         // the smallest top digit
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<u64>(row.n >> 64) << "'" << static_cast<u64>(row.n)
                                        << " / " << row.d);
        u64 remainder = 0;
        EXPECT_EQ(halves::DivideWide(row.n, row.d, remainder), static_cast<u64>(row.n / row.d));
        EXPECT_EQ(remainder, static_cast<u64>(row.n % row.d));
    }
    // Divisors with a top digit near 2^31 and a large low digit overestimate
    // most often.
    std::mt19937_64 random(31);
    for (int i = 0; i < 1000000; ++i) {
        const u64 d = u64{1} << 63 | (random() & 0xff) << 32 | (random() & 0xffffffff);
        const u128 n = u128{d - 1 - (random() & 0xffff)} << 64 | random();
        u64 remainder = 0;
        const u64 q = halves::DivideWide(n, d, remainder);
        ASSERT_EQ(q, static_cast<u64>(n / d)) << i;
        ASSERT_EQ(remainder, static_cast<u64>(n % d)) << i;
    }
}

// Each count from 0 to 127 shifts words that have a bit set at both ends.
TEST(ShiftWide, FromWordsAsU128ShiftsGiveThem) {
    const u128 values[] = {
        u128{0x8000000000000001} << 64 | 0x8000000000000001,
        u128{Ones} << 64 | Ones,
        u128{0x0123456789abcdef} << 64 | 0xfedcba9876543210,
        1,
    };
    for (const u128 v : values) {
        for (int s = 0; s < 128; ++s) {
            SCOPED_TRACE(testing::Message() << std::hex << static_cast<u64>(v >> 64) << "'" << static_cast<u64>(v)
                                            << std::dec << " by " << s);
            ASSERT_EQ(halves::ShiftLeftWide(v, s), v << s);
            ASSERT_EQ(halves::ShiftRightWide(v, s), v >> s);
        }
    }
}

}  // namespace
}  // namespace rotavix::internal
