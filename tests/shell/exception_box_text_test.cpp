// The exception box's text rule: a "." after a last character above ".".

#include <gtest/gtest.h>

#include "base/exception_box_text.h"

namespace rotavix::internal {
namespace {

TEST(ExceptionBoxText, DotAfterCodesAboveDot) {
    struct Row {
        const char* message;
        const char* shown;
    };
    // The last character's code decides: "/" is 0x2F, just above "." at 0x2E, and gets the dot,
    // while "-" at 0x2D does not. The byte 0xE9 must be compared as unsigned, because as a signed
    // char it is -23 and would fall below ".". An empty message has no last character and stays
    // empty.
    const Row rows[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Invalid floating point operation", "Invalid floating point operation."},
        {"Floating point division by zero", "Floating point division by zero."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"ends in a slash/", "ends in a slash/."},
        {"ends in a dot.", "ends in a dot."},
        {"ends in a bang!", "ends in a bang!"},
        {"ends in a paren)", "ends in a paren)"},
        {"ends in a blank ", "ends in a blank "},
        {"ends in a comma,", "ends in a comma,"},
        {"ends in a minus-", "ends in a minus-"},
        {"ends in a byte above 0x7F \xE9", "ends in a byte above 0x7F \xE9."},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(ExceptionBoxText(row.message), row.shown);
    }
}

}  // namespace
}  // namespace rotavix::internal
