// The store rule, the sign tests and the ordered comparisons, and the messages
// and bases of the fault exceptions.

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

#include "base/exceptions.h"
#include "base/fault_record.h"
#include "rotation/numeric_rules.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

using test::Bits;

// Runs the helpers that put extended values into float fields and the checks that judge a sign or
// a norm, at the inputs where their results change. Fields start from the sentinel, so a store
// that was skipped can be told from one that wrote zero. Results are compared as bits, since float
// equality would take -0 for +0 and never match a NaN. Faults are expected first as exceptions,
// then as entries in an installed record, with the same values left behind.
constexpr float Sentinel = -1234.5f;

TEST(StoreRule, RoundsToFloatAtTheOverflowBound) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char* name;
        TExtended value;
        std::uint32_t stored;
    };
    // The largest float is 0xffffff followed by zeros as a 64-bit significand, and the midpoint to
    // 2^128 is 0xffffff80 followed by zeros. The second row lies one extended ulp below that
    // midpoint, so it still rounds down and does not fault.
    const Row rows[] = {
        {"3.4028235e38 rounds to the largest float", 3.4028235e38, 0x7f7fffff},
        {"just below 2^128 (1 - 2^-25)",              test::Extended(0x407e, 0xffffff7fffffffff), 0x7f7fffff},
        {"-3.4028235e38",                             -3.4028235e38, 0xff7fffff},
        {"+inf is stored",                            inf, 0x7f800000},
        {"-inf is stored",                            -inf, 0xff800000},
        {"1e-46 underflows to +0",                    1e-46, 0x00000000},
        {"-1e-46 underflows to -0",                   -1e-46, 0x80000000},
        {"1e-45 is the smallest subnormal",           1e-45, 0x00000001},
        {"0.1 rounds to nearest",                     0.1, 0x3dcccccd},
        {"1 + 2^-24 is a tie: to even",               1.0 + 0x1p-24, 0x3f800000},
        {"1 + 3 * 2^-24 is a tie: to even",           1.0 + 0x3p-24, 0x3f800002},
        {"negative NaN keeps its sign",               -std::numeric_limits<double>::quiet_NaN(), 0xffc00000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        float field = Sentinel;
        StoreFloat(field, row.value);
        EXPECT_EQ(Bits(field), row.stored);
    }
}

TEST(StoreRule, OverflowLeavesTheFieldUnchanged) {
    // 0x1.ffffffp127 is exactly the midpoint between the largest float and 2^128; the tie goes to
    // the even neighbour, 2^128, which no float holds.
    const TExtended rows[] = {3.4028236e38, -3.4028236e38, 0x1.ffffffp127, 1e39, 0x1p200};
    for (TExtended value : rows) {
        SCOPED_TRACE(static_cast<double>(value));
        float field = Sentinel;
        EXPECT_THROW(StoreFloat(field, value), EOverflow);
        EXPECT_EQ(Bits(field), Bits(Sentinel));
    }
}

TEST(SignTest, ZeroOfEitherSignIsPositive) {
    struct Row {
        TExtended difference;
        float sign;
    };
    // The denormals show that the sign is taken at full width: narrowed to double first, -2^-16445
    // would become -0 and give +1. The trace below does narrow them, so it prints them as zeros.
    const Row rows[] = {
        {0.0, 1.0f}, {-0.0, 1.0f}, {-2.0, -1.0f},
        {test::Extended(0x0000, 0x0000000000000001), 1.0f},   // +2^-16445, the smallest denormal
        {test::Extended(0x8000, 0x0000000000000001), -1.0f},  // -2^-16445
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<double>(row.difference));
        float sign = Sentinel;
        StoreSignOf(sign, row.difference);
        EXPECT_EQ(Bits(sign), Bits(row.sign));
    }
}

// Unlike an overflowing store, this one writes its field before it throws.
TEST(SignTest, NaNSetsMinusOneThenFaults) {
    float sign = Sentinel;
    EXPECT_THROW(StoreSignOf(sign, std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
    EXPECT_EQ(Bits(sign), Bits(-1.0f));
}

TEST(Comparison, BothEndsIncludedAndNaNFaults) {
    EXPECT_FALSE(IsAbove(1.05, NormHigh));
    // Near 1.05 doubles are 2^-52 apart, so the step must be added in extended precision or it
    // would vanish.
    EXPECT_TRUE(IsAbove(TExtended{NormHigh} + 0x1p-63, NormHigh));  // one extended ulp above
    EXPECT_FALSE(IsBelow(0.95, NormLow));
    // Below 1 the extended ulp halves to 2^-64.
    EXPECT_TRUE(IsBelow(TExtended{NormLow} - 0x1p-64, NormLow));
    const TExtended nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(IsAbove(nan, NormHigh), EInvalidOp);
    EXPECT_THROW(IsBelow(-nan, NormLow), EInvalidOp);
}

// With a fault record installed nothing is thrown: the first fault is noted,
// and each check gives the outcome the thrown fault would have left.
TEST(FaultRecord, NotesTheFirstFaultAndGoesOn) {
    const TExtended nan = std::numeric_limits<double>::quiet_NaN();
    TFaultRecord record;
    {
        // The inner block ends this scope before the last check, while the record itself lives on
        // outside it.
        const TScopedFaultRecord scope(record);
        float field = Sentinel, sign = Sentinel;
        StoreFloat(field, 1e39);
        EXPECT_EQ(Bits(field), Bits(Sentinel));
        EXPECT_EQ(record.First, TFaultKind::Overflow);
        StoreSignOf(sign, nan);
        EXPECT_EQ(Bits(sign), Bits(-1.0f));
        // A NaN counts as below the range and not above it, so joining both checks with "or" still
        // finds it outside.
        EXPECT_FALSE(IsAbove(nan, NormHigh));
        EXPECT_TRUE(IsBelow(nan, NormLow));
        EXPECT_EQ(record.First, TFaultKind::Overflow);  // the first fault stays
        // A fault already noted does not stop later stores.
        StoreFloat(field, 2.5);
        EXPECT_EQ(field, 2.5f);
    }
    float field = Sentinel;
    EXPECT_THROW(StoreFloat(field, 1e39), EOverflow);  // the record's scope has ended
}

// Truncated decimals, not pi/180 and 180/pi: the printed signs of half turns
// and the whole degrees of right angles depend on these bits.
TEST(NamedConstants, HeldAsTheNearestDoubles) {
    EXPECT_EQ(Bits(DegToRad), 0x3f91df469963e11dull);  // 0.017453291999999998723...
    EXPECT_EQ(Bits(RadToDeg), 0x404ca5dc1351408full);  // 57.295778669999997134...
    // The two bounds lie just outside 0.95 and 1.05, so the exact decimals in extended precision
    // are within the range.
    EXPECT_EQ(Bits(NormLow), 0x3fee666666666666ull);   // 0.949999999999999955591...
    EXPECT_EQ(Bits(NormHigh), 0x3ff0cccccccccccdull);  // 1.050000000000000044408...
}

// Each line checks one link, and together they make the three faults descend from Exception.
static_assert(std::is_base_of_v<Exception, EExternal>);
static_assert(std::is_base_of_v<EExternal, EMathError>);
static_assert(std::is_base_of_v<EMathError, EInvalidOp>);
static_assert(std::is_base_of_v<EMathError, EZeroDivide>);
static_assert(std::is_base_of_v<EMathError, EOverflow>);

TEST(FaultExceptions, Messages) {
    EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
    EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
    EXPECT_EQ(EOverflow().Message, "Floating point overflow");
}

}  // namespace
}  // namespace rotavix::internal
