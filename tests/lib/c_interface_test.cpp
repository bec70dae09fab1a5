// The C interface where the C++ layer does not reach: its argument checks,
// texts of given lengths, scalar-last single calls, the tables of texts and a
// batch's report and fault codes per row.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "rotavix/rotavix.h"

namespace {

// Each call but the last leaves out one required array or the result. The arrays for report and
// fault codes may be null, as BatchCodesPerRow shows.
TEST(CInterface, RefusesMissingArraysOnly) {
    const double angles[3] = {30, 45, 60};
    rotavix_quaternion_result q;
    rotavix_euler_result e;
    EXPECT_EQ(rotavix_to_quaternion(nullptr, 0, &q), ROTAVIX_INVALID_ARGUMENT);
    EXPECT_EQ(rotavix_to_quaternion(angles, 0, nullptr), ROTAVIX_INVALID_ARGUMENT);
    EXPECT_EQ(rotavix_to_euler_texts(nullptr, nullptr, 0, &e), ROTAVIX_INVALID_ARGUMENT);
    float out[4];
    unsigned char flags[1];
    EXPECT_EQ(rotavix_to_quaternions(1, angles, out, nullptr, nullptr, nullptr, 0, 0), ROTAVIX_INVALID_ARGUMENT);
    EXPECT_EQ(rotavix_to_eulers(1, nullptr, out, flags, nullptr, nullptr, 0, 0), ROTAVIX_INVALID_ARGUMENT);
    // With no rows there is nothing to read or write, so even the required arrays may be null.
    EXPECT_EQ(rotavix_to_quaternions(0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0), ROTAVIX_OK);
}

TEST(CInterface, TextsOfGivenLengthsAndNullTexts) {
    // The length 2 must stop the reading before "xyz", and a null pointer with length 0 must count
    // as an empty text.
    const char* texts[3] = {"30xyz", "45", nullptr};  // "30", "45" and the empty text
    const size_t lengths[3] = {2, 2, 0};
    rotavix_quaternion_result sized, terminated;
    ASSERT_EQ(rotavix_to_quaternion_texts(texts, lengths, 0, &sized), ROTAVIX_OK);
    const char* plain[3] = {"30", "45", ""};
    // Null in place of the lengths means that each text ends at its terminating zero.
    ASSERT_EQ(rotavix_to_quaternion_texts(plain, nullptr, 0, &terminated), ROTAVIX_OK);
    // Compares every byte of the two results, so unused tails of texts and any padding must be
    // filled alike as well.
    EXPECT_EQ(std::memcmp(&sized, &terminated, sizeof sized), 0);
    EXPECT_STREQ(sized.texts[0], " 0.89240");  // rotavix-convert to-quaternion 30 45 ""
}

TEST(CInterface, ScalarLastSingleCalls) {
    const double angles[3] = {30, 45, 60};
    rotavix_quaternion_result q;
    ASSERT_EQ(rotavix_to_quaternion(angles, ROTAVIX_SCALAR_LAST, &q), ROTAVIX_OK);
    // Copied into std::string so that the texts are compared by content and not by address.
    const std::vector<std::string> texts(std::begin(q.texts), std::end(q.texts));
    EXPECT_EQ(texts, (std::vector<std::string>{" 0.36042", " 0.43968", " 0.02226", " 0.82236"}));
    // The scalar sits in slot 3. The float keeps more digits than the five decimals of its text.
    EXPECT_EQ(q.quaternion[3], 0.82236319f);

    // The quaternion from above, rounded to five decimals, must lead back to the angles 30 and 60.
    const char* xyzw[4] = {"0.36042", "0.43968", "0.02226", "0.82236"};
    rotavix_euler_result e;
    ASSERT_EQ(rotavix_to_euler_texts(xyzw, nullptr, ROTAVIX_SCALAR_LAST, &e), ROTAVIX_OK);
    EXPECT_STREQ(e.texts[0], "  30.000");
    EXPECT_STREQ(e.texts[2], "  60.000");
    EXPECT_EQ(e.quaternion[0], 0.36042f);  // as given
}

TEST(CInterface, TablesOfTexts) {
    EXPECT_STREQ(rotavix_report_text(ROTAVIX_REPORT_NONE), "");
    EXPECT_STREQ(rotavix_report_text(ROTAVIX_REPORT_SQRT_DOMAIN), "sqrt: DOMAIN error");
    EXPECT_STREQ(rotavix_report_text(ROTAVIX_REPORT_ATAN2_DOMAIN), "atan2: DOMAIN error");
    // A code outside the table gives null, which a caller can tell from the empty text of
    // ROTAVIX_REPORT_NONE.
    EXPECT_EQ(rotavix_report_text(3), nullptr);
    EXPECT_EQ(rotavix_report_text(-1), nullptr);
    EXPECT_STREQ(rotavix_fault_text(ROTAVIX_FAULT_INVALID_OPERATION), "Invalid floating point operation");
    EXPECT_STREQ(rotavix_fault_text(ROTAVIX_FAULT_DIVISION_BY_ZERO), "Floating point division by zero");
    EXPECT_STREQ(rotavix_fault_text(ROTAVIX_FAULT_OVERFLOW), "Floating point overflow");
    EXPECT_EQ(rotavix_fault_text(4), nullptr);
}

// Codes per row and report slot; without the code arrays the same flags and
// values.
TEST(CInterface, BatchCodesPerRow) {
    // One row per case: a report, an overflow, an invalid operation and an ordinary conversion.
    const double angles[] = {-150, -30, 90,   1e39, 0, 0,   NAN, 0, 0,   30, 45, 60};
    constexpr size_t rows = 4;
    float values[4 * rows], bare[4 * rows];
    unsigned char flags[rows], bareFlags[rows], reports[rows * ROTAVIX_MAX_REPORTS], faults[rows];
    // Preset to 9, so that the zeros expected below must have been written by the call.
    std::memset(reports, 9, sizeof reports);
    // Faults in single rows do not fail the call; they appear only in the flags and codes.
    ASSERT_EQ(rotavix_to_quaternions(rows, angles, values, flags, reports, faults, 0, 1), ROTAVIX_OK);
    EXPECT_EQ(std::vector<int>(flags, flags + rows),
              (std::vector<int>{ROTAVIX_ROW_REPORTED, ROTAVIX_ROW_FAULT, ROTAVIX_ROW_FAULT, 0}));
    // Row 0 fills its first slot only; the slots after it must hold zero.
    EXPECT_EQ(std::vector<int>(reports, reports + 8), (std::vector<int>{ROTAVIX_REPORT_SQRT_DOMAIN, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>(faults, faults + rows),
              (std::vector<int>{0, ROTAVIX_FAULT_OVERFLOW, ROTAVIX_FAULT_INVALID_OPERATION, 0}));
    ASSERT_EQ(rotavix_to_quaternions(rows, angles, bare, bareFlags, nullptr, nullptr, 0, 1), ROTAVIX_OK);
    // A comparison of bytes, since the NaN values of the faulted rows would not equal themselves
    // as floats.
    EXPECT_EQ(std::memcmp(values, bare, sizeof values), 0);
    EXPECT_EQ(std::memcmp(flags, bareFlags, sizeof flags), 0);
}

}  // namespace
