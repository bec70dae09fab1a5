// Hostile input through the built converter: every input line gives exactly
// one output line, whatever bytes it holds.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "known_lines.h"
#include "program_run.h"

namespace rotavix::internal::test {
namespace {

using namespace std::string_literals;

constexpr std::size_t LineLimit = 16u << 20;  // longer lines are dropped with an error line

// head, then count copies of fill, then tail (built by appending: GCC 12's
// -Wrestrict misfires on "literal" + std::string at -O3).
std::string Repeated(std::string_view head, std::size_t count, char fill, std::string_view tail) {
    std::string text(head);
    text.append(count, fill);
    text += tail;
    return text;
}

struct THostileCase {
    std::string Name;
    std::string Input;
    std::string Out;
};

const std::vector<THostileCase>& HostileCases() {
    static const std::vector<THostileCase> rows = {
        {"CR LF: the CR is not part of C",  "30\t45\t60\r\n",                      Q30_45_60 + "\n"},
        {"no final line end",               "30\t45\t60",                          Q30_45_60 + "\n"},
        {"no final line end after CR",      "30\t45\t60\r",                        Q30_45_60 + "\n"},
        {"empty lines",                     "\n\r\n\n",                            QIdentity + "\n" + QIdentity + "\n" + QIdentity + "\n"},
        {"NUL ends a field's text",         "30\0""99\t45\t60\0\n"s,               Q30_45_60 + "\n"},
        {"NUL first: the field is empty",   "\0""30\t45\t60\n"s,                   Q0_45_60 + "\n"},
        {"NUL before a TAB keeps fields",   "30\t45\t\0\t\n"s,                     "error: line has 4 fields; at most 3 expected\n"},
        {"invalid UTF-8 is no number",      "\xff\xfe""30\t45\t60\n",              Q0_45_60 + "\n"},
        {"invalid UTF-8 ends a number",     "30\xc3\x28\t45\t60\xed\xa0\x80\n",    Q30_45_60 + "\n"},
        {"5 MB line of digits",             Repeated("30.", 5'000'000, '0', "\t45\t60\n"), Q30_45_60 + "\n"},
        {"3 MB of trailing junk",           Repeated("30", 3'000'000, 'x', "\t45\t60\n"),  Q30_45_60 + "\n"},
        {"100000 digits: 30.000...",        Repeated("30.", 99'998, '0', "\t45\t60\n"),    Q30_45_60 + "\n"},
        {"100000 digits: 1000...",          Repeated("1", 99'999, '0', "\t45\t60\n"),      Overflow + "\n"},
        {"100000 digits: 0.000...1",        Repeated("0.", 99'998, '0', "1\t45\t60\n"),    Q0_45_60 + "\n"},
        {"line at the length limit",        Repeated("30.", LineLimit - 9, '0', "\t45\t60\n"), Q30_45_60 + "\n"},
        {"CR LF line at the length limit",  Repeated("30.", LineLimit - 9, '0', "\t45\t60\r\n"), Q30_45_60 + "\n"},
        {"line beyond the length limit",    std::string(LineLimit + 1, '7') + "\n30\t45\t60\n",
                                            "error: line is longer than 16777216 bytes\n" + Q30_45_60 + "\n"},
        {"CR LF line beyond the limit",     Repeated("30.", LineLimit - 8, '0', "\t45\t60\r\n30\t45\t60\n"),
                                            "error: line is longer than 16777216 bytes\n" + Q30_45_60 + "\n"},
        {"last line beyond the limit",      std::string(LineLimit + 1, '\t'),     "error: line is longer than 16777216 bytes\n"},
    };
    return rows;
}

TEST(ConverterHostileInput, OneOutputLinePerInputLine) {
    for (const auto& row : HostileCases()) {
        SCOPED_TRACE(row.Name);
        const TRun run = RunConvert({"to-quaternion"}, row.Input);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, row.Out);
        EXPECT_EQ(run.Err, "");
    }
}

// All rows in one stream, where chunk boundaries fall between and inside them.
TEST(ConverterHostileInput, AllRowsInOneStream) {
    std::string input, expected;
    for (const auto& row : HostileCases()) {
        if (row.Input.back() != '\n') continue;  // only the last line may lack its line end
        input += row.Input;
        expected += row.Out;
    }
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        const TRun run = RunConvert({"to-quaternion", "--jobs", jobs}, input);
        EXPECT_EQ(run.Status, 0);
        EXPECT_TRUE(run.Out == expected);  // not EXPECT_EQ: megabytes of text in a failure message
    }
}

}  // namespace
}  // namespace rotavix::internal::test
