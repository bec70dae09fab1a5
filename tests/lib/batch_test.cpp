// Batches: every row exactly as the single conversion from numbers gives it
// (values by bits, flags, reports and faults by row), whatever the number of
// threads and with the quaternion's scalar first or last.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "rotavix/rotavix.h"

namespace rotavix::internal::test {
namespace {

using TNote = std::pair<std::size_t, std::string>;

// Turns a batch's notes into plain (row, text) pairs, so that one == on the lists checks rows,
// texts and their order together.
std::vector<TNote> Notes(const std::vector<TRowText>& texts) {
    std::vector<TNote> notes;
    for (const TRowText& text : texts) notes.emplace_back(text.Row, text.Text);
    return notes;
}

// Values are compared by bit pattern, because == on floats calls two NaNs different and 0.0 equal
// to -0.0.
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
const std::uint32_t NaNBits = Bits(std::numeric_limits<float>::quiet_NaN());

// Rows that report, fault or are rejected, among random ones; enough rows for
// three threads, and a count that three does not divide, so that the ranges
// differ in size and a range cut short leaves rows unconverted.
constexpr std::size_t RowCount = 3 * BatchRowsPerThread + 124;
// 124 is 3 * 41 + 1, so the remainder is 1 whatever BatchRowsPerThread is; changing 124 to a
// multiple of three stops the build here.
static_assert(RowCount % 3 != 0);

std::vector<double> SampleAngles() {
    // Eight fixed rows of three angles come first. 1e39 is beyond float's largest value of about
    // 3.4e38, and a float holds 1e-40 only as a subnormal.
    std::vector<double> angles = {
        30, 45, 60,   -150, -30, 90,   1e39, -30, 90,   NAN, 0, 0,   1e39, 0, 0,   5.2e17, 1, 2,   180, 0, 0,
        -0.0, 1e-40, 0.1,
    };
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> degrees(-400, 400);
    while (angles.size() < 3 * RowCount) {
        angles.push_back(degrees(random));
        // Seven and three share no factor, so the rounded value moves through the angle columns:
        // entries 27, 34 and 41 fall in columns 0, 1 and 2. A drawn 100 becomes round(3.33) * 30 =
        // 90.
        if (angles.size() % 7 == 0) angles.back() = std::round(angles.back() / 30) * 30;  // many exact multiples
    }
    return angles;
}

std::vector<double> SampleQuaternions() {
    // Nine fixed rows, scalar first. The list must hold whole rows, since the loop below adds four
    // values at a time and has to end at exactly 4 * RowCount.
    std::vector<double> q = {
        0.82236, 0.36042, 0.43968, 0.02226,   0.70711, 0, 0.70711, 0,   0.70711, 0, 1e39, 0,
        0.70711, 0, -0.70711, 0,   1, 1, 1, 1,   INFINITY, 0, 0, 0,   0, NAN, 0, 0,   0, 0, 1e39, 0,   -1, -0.0, -0.0, -0.0,
    };
    std::mt19937_64 random(122026);
    std::normal_distribution<double> component;
    std::uniform_real_distribution<double> length(0.96, 1.04);  // squared length 0.92 to 1.08: some rejected
    while (q.size() < 4 * RowCount) {
        std::array<double, 4> v = {component(random), component(random), component(random), component(random)};
        // Dividing by the length of v leaves only its direction, and the drawn length then sets
        // the size. For {1, 1, 1, 1}, of length 2, a drawn 1.02 gives the scale 0.51 and a squared
        // length of 1.0404.
        const double scale = length(random) / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        for (double c : v) q.push_back(c * scale);
    }
    return q;
}

// The single conversions fill the expected lists once, scalar first; six batches, two scalar
// positions by three thread settings, are then held against them.
TEST(Batch, QuaternionsAsSingleConversions) {
    const std::vector<double> angles = SampleAngles();
    std::vector<std::uint32_t> expected(4 * RowCount);
    std::vector<std::uint8_t> expectedFlags(RowCount);
    std::vector<TNote> reports, faults;
    for (std::size_t row = 0; row < RowCount; ++row) {
        const TQuaternionResult r = ToQuaternion(angles[3 * row], angles[3 * row + 1], angles[3 * row + 2]);
        for (std::size_t k = 0; k < 4; ++k)
            expected[4 * row + k] = Bits(r.Quaternion[k]);  // NaN after a fault, as in the batch
        // The two bits are set independently, so a row that both reports and faults is expected to
        // carry both.
        expectedFlags[row] = (r.Outcome == TOutcome::Fault ? RowFault : 0) | (r.Reports.empty() ? 0 : RowReported);
        for (const std::string& report : r.Reports) reports.emplace_back(row, report);
        if (r.Outcome == TOutcome::Fault) faults.emplace_back(row, r.Fault);
        if (r.Outcome == TOutcome::Fault) {
            ASSERT_EQ(Bits(r.Quaternion[0]), NaNBits) << row;
        }
    }
    // Random angles stay within 400 degrees and must add no fault, so the count is exact. It also
    // shows that the fault path was really taken before any batch is compared.
    ASSERT_EQ(faults.size(), 4u);   // 1e39 twice, NaN, 5.2e17
    ASSERT_GT(reports.size(), 1u);  // -150, -30, 90 among them

    for (const bool scalarLast : {false, true})
        for (const unsigned threads : {1u, 3u, 0u}) {
            SCOPED_TRACE(testing::Message() << "threads " << threads << (scalarLast ? ", scalar last" : ""));
            // The fill values 7 and 9 make a row that the batch never wrote show up as a
            // difference.
            std::vector<float> out(4 * RowCount, 7.0f);
            std::vector<std::uint8_t> flags(RowCount, 9);
            const TBatchNotes notes = ToQuaternions(angles, out, flags, {.ScalarLast = scalarLast, .Threads = threads});
            // Mismatches are counted, not checked one by one, so that a broken run prints one
            // failure instead of one per component.
            std::size_t wrong = 0;
            for (std::size_t row = 0; row < RowCount; ++row)
                for (std::size_t k = 0; k < 4; ++k) {
                    // The expected values are w, x, y, z. With the scalar last, output slots 0 to
                    // 3 take entries 1, 2, 3 and 0.
                    const std::size_t from = scalarLast ? (k + 1) % 4 : k;  // x, y, z, w
                    wrong += Bits(out[4 * row + k]) != expected[4 * row + from];
                }
            EXPECT_EQ(wrong, 0u);
            EXPECT_EQ(flags, expectedFlags);
            // The expected notes were gathered in ascending row order, so notes from several
            // threads must come back merged in that order too.
            EXPECT_EQ(Notes(notes.Reports), reports);
            EXPECT_EQ(Notes(notes.Faults), faults);
        }
}

// The same scheme as for quaternions, except that the scalar's position changes the input here and
// leaves the order of the angles alone.
TEST(Batch, EulersAsSingleConversions) {
    const std::vector<double> q = SampleQuaternions();
    std::vector<std::uint32_t> expected(3 * RowCount);
    std::vector<std::uint8_t> expectedFlags(RowCount);
    std::vector<TNote> reports, faults;
    for (std::size_t row = 0; row < RowCount; ++row) {
        const TEulerResult r = ToEuler(q[4 * row], q[4 * row + 1], q[4 * row + 2], q[4 * row + 3]);
        for (std::size_t k = 0; k < 3; ++k)
            expected[3 * row + k] = Bits(r.Angles[k]);  // NaN unless converted, as in the batch
        // The outcome gives at most one of the fault and rejected bits; the reported bit is added
        // to either.
        expectedFlags[row] = (r.Outcome == TOutcome::Fault      ? RowFault
                              : r.Outcome == TOutcome::Rejected ? RowRejected
                                                                : 0) |
                             (r.Reports.empty() ? 0 : RowReported);
        for (const std::string& report : r.Reports) reports.emplace_back(row, report);
        if (r.Outcome == TOutcome::Fault) faults.emplace_back(row, r.Fault);
        if (r.Outcome != TOutcome::Converted) {
            ASSERT_EQ(Bits(r.Angles[2]), NaNBits) << row;
        }
    }
    // The row with INFINITY is not among the faults, unlike the row with NaN.
    ASSERT_EQ(faults.size(), 3u);  // 1e39 twice, NaN
    ASSERT_EQ(reports.size(), 4u);  // the two gimbal locks
    // Counts rows whose only flag is RowRejected. More than a hundred are wanted, so that
    // rejection is not tested by the few fixed rows alone.
    ASSERT_GT(std::count(expectedFlags.begin(), expectedFlags.end(), RowRejected), 100);

    for (const bool scalarLast : {false, true})
        for (const unsigned threads : {1u, 3u, 0u}) {
            SCOPED_TRACE(testing::Message() << "threads " << threads << (scalarLast ? ", scalar last" : ""));
            std::vector<double> input = q;
            // Moves each row from w, x, y, z to x, y, z, w. Reading from q and writing to the copy
            // keeps w from being overwritten before it is used.
            if (scalarLast)
                for (std::size_t row = 0; row < RowCount; ++row)
                    input[4 * row] = q[4 * row + 1], input[4 * row + 1] = q[4 * row + 2],
                    input[4 * row + 2] = q[4 * row + 3], input[4 * row + 3] = q[4 * row];
            std::vector<float> out(3 * RowCount, 7.0f);
            std::vector<std::uint8_t> flags(RowCount, 9);
            const TBatchNotes notes = ToEulers(input, out, flags, {.ScalarLast = scalarLast, .Threads = threads});
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < out.size(); ++i) wrong += Bits(out[i]) != expected[i];
            EXPECT_EQ(wrong, 0u);
            EXPECT_EQ(flags, expectedFlags);
            EXPECT_EQ(Notes(notes.Reports), reports);
            EXPECT_EQ(Notes(notes.Faults), faults);
        }
}

TEST(Batch, SizesMustMatch) {
    // Sized for the largest row of the table below, so that each span made from these vectors
    // stays within them.
    std::vector<double> in(12);
    std::vector<float> out(16);
    std::vector<std::uint8_t> flags(4);
    // Twelve angles are four rows and need 16 values and 4 flags; twelve quaternion components are
    // three rows and need 9 and 3. Each case breaks one size: 11 and 10 are not whole rows, the
    // others are one short in values or flags.
    const struct {
        std::size_t In, Out, Flags;
        bool Euler;
    } rows[] = {
        {11, 16, 4, false}, {12, 15, 4, false}, {12, 16, 3, false},
        {12, 8, 3, true},   {12, 9, 2, true},   {10, 9, 3, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.In << " " << row.Out << " " << row.Flags);
        const std::span<const double> i(in.data(), row.In);
        const std::span<float> o(out.data(), row.Out);
        const std::span<std::uint8_t> f(flags.data(), row.Flags);
        if (row.Euler)
            EXPECT_THROW(ToEulers(i, o, f), std::invalid_argument);
        else
            EXPECT_THROW(ToQuaternions(i, o, f), std::invalid_argument);
    }
    // No rows at all is a valid batch.
    EXPECT_TRUE(ToQuaternions({}, {}, {}).Reports.empty());
    EXPECT_TRUE(ToEulers({}, {}, {}).Faults.empty());
}

}  // namespace
}  // namespace rotavix::internal::test
