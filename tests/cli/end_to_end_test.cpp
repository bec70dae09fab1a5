// rotavix-convert run as scripts run it: the line contract in both forms, the
// command line, the interop options, job-count independence and write errors.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "contract/contract_lines.h"
#include "core_limit.h"
#include "known_lines.h"
#include "program_run.h"

namespace rotavix::internal::test {
namespace {

// Runs the converter as a separate program through RunConvert and compares its exit status,
// standard output and standard error with exact texts. The contract's cases are fed in twice, as
// arguments and as lines of standard input, and once more in bulk under several job counts and
// core limits. The remaining tests cover option parsing, the layout changes made by the interop
// options, and failing streams. Status 0 covers conversions whose line holds an error report, 2 is
// a usage error and 1 a failed read or write.
const std::string GimbalLockUp = "    +NAN\t  90.000\t    +NAN\tatan2: DOMAIN error\tatan2: DOMAIN error";

// Shared by both line contract tests and the job count test, so a case added to the contract is
// checked in all three.
const std::vector<TLineCase>& LineCases = ContractLineCases();

std::string Joined(const std::vector<std::string>& texts, char separator) {
    std::string joined;
    // The conditional yields joined itself, with the separator already appended from the second
    // text on. Empty texts keep their separators: "", "5", "" joined by tabs is a tab, 5 and a
    // tab, which still reads as three fields.
    for (std::size_t i = 0; i < texts.size(); ++i) (i == 0 ? joined : joined += separator) += texts[i];
    return joined;
}

TEST(ConverterLineContract, ArgumentForm) {
    for (const auto& row : LineCases) {
        SCOPED_TRACE(row.Command + " " + Joined(row.Texts, ' '));
        // The texts follow the command without a "--", so negative values have to be recognised as
        // values by the program itself.
        std::vector<std::string> args{row.Command};
        args.insert(args.end(), row.Texts.begin(), row.Texts.end());
        const TRun run = RunConvert(args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, row.Line + "\n");
        EXPECT_EQ(run.Err, "");
    }
}

// Every case as one line of standard input, all of one command in one run.
TEST(ConverterLineContract, StandardInputForm) {
    for (const std::string command : {"to-quaternion", "to-euler"}) {
        SCOPED_TRACE(command);
        // Both strings grow in the same order, so one comparison also catches a line that is lost,
        // doubled or out of place.
        std::string input, expected;
        for (const auto& row : LineCases) {
            if (row.Command != command) continue;
            input += Joined(row.Texts, '\t') + "\n";
            expected += row.Line + "\n";
        }
        const TRun run = RunConvert({command}, input);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, expected);
        EXPECT_EQ(run.Err, "");
    }
}

// A line with too many fields is answered by one error line in its own place, and the lines after
// it are still converted. The last input line has four tabs and no text, which counts as five
// empty fields.
TEST(ConverterLineContract, TooManyFieldsKeepsLinesAligned) {
    const TRun run = RunConvert({"to-quaternion"}, "30\t45\t60\n1\t2\t3\t4\n30\t45\t60\n\t\t\t\t\n");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, Q30_45_60 + "\nerror: line has 4 fields; at most 3 expected\n" + Q30_45_60 +
                           "\nerror: line has 5 fields; at most 3 expected\n");
}

// Values may start with '-'; "--" ends the options, so "--help" after it is a
// value (it reads as -0) and "--" alone converts once with empty texts.
TEST(ConverterCommandLine, ValuesThatLookLikeOptions) {
    // In the third row -INF must reach the conversion and come back as its error report; being
    // taken for an unknown option would end the run with status 2.
    const struct {
        std::vector<std::string> Args;
        std::string Out;
    } rows[] = {
        {{"to-quaternion", "--", "--help"},        QIdentity + "\n"},
        {{"to-quaternion", "--"},                  QIdentity + "\n"},
        {{"to-quaternion", "-90", "-0", "-INF"},   InvalidOp + "\n"},
        {{"to-euler", "-1", "-0", "-0", "-0"},     "   0.000\t  -0.000\t   0.000\n"},  // M31 = +0, B = -0
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Joined(row.Args, ' '));
        const TRun run = RunConvert(row.Args);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, row.Out);
    }
}

// The message and the usage text go to standard error and standard output stays empty, so a script
// that captures results gets no stray text. The job count rows sit just outside the range, at 0
// and 257, and include a number with trailing text.
TEST(ConverterCommandLine, UsageErrorsExitWithStatusTwo) {
    const struct {
        std::vector<std::string> Args;
        std::string Message;
    } rows[] = {
        {{},                                         "no command given"},
        {{"to-matrix"},                              "unknown command 'to-matrix'"},
        {{"to-quaternion", "--fast"},                "unknown option '--fast'"},
        {{"to-quaternion", "1", "2", "3", "4"},      "too many values: to-quaternion takes at most 3"},
        {{"to-euler", "1", "2", "3", "4", "5"},      "too many values: to-euler takes at most 4"},
        {{"to-euler", "--jobs"},                     "--jobs needs a number"},
        {{"to-euler", "--jobs", "0"},                "--jobs needs a whole number from 1 to 256, not '0'"},
        {{"to-euler", "--jobs=4x"},                  "--jobs needs a whole number from 1 to 256, not '4x'"},
        {{"to-euler", "--jobs", "257"},              "--jobs needs a whole number from 1 to 256, not '257'"},
        {{"to-euler", "--header", "1", "0", "0", "0"}, "--header applies to standard input only"},
    };
    const std::string usage =
        "usage: rotavix-convert to-quaternion [options] [A B C]\n"
        "       rotavix-convert to-euler [options] [Q1 Q2 Q3 Q4]\n"
        "       rotavix-convert --help | --version\n";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Message);
        const TRun run = RunConvert(row.Args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "rotavix-convert: " + row.Message + "\n" + usage);
    }
}

TEST(ConverterCommandLine, HelpStatesTheConvention) {
    const TRun run = RunConvert({"--help"});
    EXPECT_EQ(run.Status, 0);
    // Searching backwards from position 0 can match only at position 0, so this tests that the
    // help starts with the usage line.
    EXPECT_EQ(run.Out.rfind("usage: rotavix-convert to-quaternion", 0), 0u);
    // Only these phrases are fixed; the wording around them can change without touching the test.
    for (const char* text : {"R = Rz(A)·Ry(B)·Rx(C)", "intrinsic rotations Z-Y'-X''", "degrees",
                             "Q1 is the scalar part", "from 0.95 to 1.05", "--jobs N", "--scalar-last", "--matrix",
                             "--header", "A NUL byte ends a field's text"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(run.Out.find(text), std::string::npos);
    }
    // After a command, --help prints the same general text.
    EXPECT_EQ(RunConvert({"to-euler", "--help"}).Out, run.Out);
}

TEST(ConverterCommandLine, Version) {
    const TRun run = RunConvert({"--version"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "rotavix-convert 1.2.0 (numerics: " ROTAVIX_NUMERICS_NAME ")\n");
}

// The scalar part 0.82236 moves to the last column, on output for to-quaternion and on input for
// to-euler. The second to-euler line therefore means Q1 = Q3 = 0.70711, a pitch of 90 degrees,
// where the other two angles are undefined. The order of the angles does not change.
TEST(ConverterOptions, ScalarLast) {
    EXPECT_EQ(RunConvert({"to-quaternion", "--scalar-last", "30", "45", "60"}).Out,
              " 0.36042\t 0.43968\t 0.02226\t 0.82236\n");
    EXPECT_EQ(RunConvert({"to-euler", "--scalar-last"}, "0.36042\t0.43968\t0.02226\t0.82236\n0\t0.70711\t0\t0.70711\n").Out,
              A30_45_60 + "\n" + GimbalLockUp + "\n");
}

// The matrix comes after the results and before the reports. In gimbal lock
// 2 * 0.70711^2 (as floats) is 1.0000091: the entries are as computed, unnormalised.
TEST(ConverterOptions, Matrix) {
    // The nine entries come row by row: the first is cos 30 * cos 45 = 0.61237, the fourth sin 30
    // * cos 45 = 0.35355 and the seventh -sin 45 = -0.70711.
    EXPECT_EQ(RunConvert({"to-quaternion", "--matrix", "30", "45", "60"}).Out,
              Q30_45_60 + "\t 0.61237\t 0.28033\t 0.73920\t 0.35355\t 0.73920\t-0.57322\t-0.70711\t 0.61237\t 0.35355\n");
    // The quaternion 1 1 1 1 has length 2, far from a unit quaternion. Its line is the single
    // word, with no matrix columns after it.
    EXPECT_EQ(RunConvert({"to-euler", "--matrix"}, "0.70711\t0\t0.70711\t0\n1\t1\t1\t1\n").Out,
              "    +NAN\t  90.000\t    +NAN\t 0.00000\t 0.00000\t 1.00001\t 0.00000\t 1.00001\t 0.00000\t-1.00001\t"
              " 0.00000\t 0.00000\tatan2: DOMAIN error\tatan2: DOMAIN error\nrejected\n");
}

TEST(ConverterOptions, Header) {
    EXPECT_EQ(RunConvert({"to-quaternion", "--header"}, "yaw\tpitch\troll\r\n30\t45\t60\n").Out,
              "Q1\tQ2\tQ3\tQ4\n" + Q30_45_60 + "\n");
    EXPECT_EQ(RunConvert({"to-euler", "--header", "--scalar-last", "--matrix"}, "x\ty\tz\tw\n").Out,
              "A\tB\tC\tM11\tM12\tM13\tM21\tM22\tM23\tM31\tM32\tM33\n");
    EXPECT_EQ(RunConvert({"to-quaternion", "--header", "--scalar-last"}, "").Out, "");
    EXPECT_EQ(RunConvert({"to-quaternion", "--header", "--scalar-last"}, "a\tb\tc").Out, "Q2\tQ3\tQ4\tQ1\n");
    // A header line too long to convert is still a header.
    EXPECT_EQ(RunConvert({"to-quaternion", "--header"}, std::string((16u << 20) + 1, 'h') + "\n30\t45\t60\n").Out,
              "Q1\tQ2\tQ3\tQ4\n" + Q30_45_60 + "\n");
}

// Many chunks' worth of lines with faults, reports and rejections: every job
// count, up to the most allowed, writes the bytes of one job, also where the
// program may use only one or four cores, with the default job count there.
// (DefaultFollowsTheCoreLimit counts the threads the default starts.)
TEST(ConverterJobs, OutputIndependentOfJobCount) {
    const struct {
        int Cores;  // 0: no limit
        std::vector<std::string> Options;
    } runs[] = {
        {0, {"--jobs", "1"}}, {0, {"--jobs=8"}}, {0, {"--jobs", "256"}},
        {1, {}},              {1, {"--jobs", "8"}},
        {4, {}},              {4, {"--jobs", "3"}},
    };
    // The expected bytes come from the contract's cases and not from a run with one job, so a
    // fault shared by every job count would still show.
    for (const std::string command : {"to-quaternion", "to-euler"}) {
        std::string input, expected;
        for (int repeat = 0; repeat < 20000; ++repeat) {
            for (const auto& row : LineCases) {
                if (row.Command != command) continue;
                // Line ends alternate between the two styles while the expected output does not,
                // so a carriage return must not end up in the last field or in the result.
                input += Joined(row.Texts, '\t') + (repeat % 2 == 0 ? "\n" : "\r\n");
                expected += row.Line + "\n";
            }
        }
        for (const auto& run : runs) {
            SCOPED_TRACE(command + " " + Joined(run.Options, ' ') + " on " + std::to_string(run.Cores) + " cores");
            // Declared inside the loop so that the old core set is restored before the next run.
            // If a limit of one core stayed in force, a later limit of four would find only one
            // core to choose from.
            std::optional<TCoreLimit> limit;
            // This has to come before RunConvert, because a started program inherits the core set
            // its parent has at that moment.
            if (run.Cores != 0) limit.emplace(run.Cores);
            std::vector<std::string> args{command};
            args.insert(args.end(), run.Options.begin(), run.Options.end());
            const TRun converted = RunConvert(args, input);
            EXPECT_EQ(converted.Status, 0);
            EXPECT_TRUE(converted.Out == expected);  // not EXPECT_EQ: megabytes of text in a failure message
        }
    }
}

// A failure ends the run at once also while the producer has nothing more to
// give and keeps the input open, as `tail -f` does: the reader waiting for
// input is woken. (Not on Windows, where a read waiting for input cannot be
// woken: there only one job's run ends at once.)
TEST(ConverterStreamErrors, EndWhileTheInputIsIdle) {
    const struct {
        std::string Jobs;
        TOutput Output;
        std::string Err;
    } rows[] = {
        {"1", TOutput::DeviceFull, "cannot write output: No space left on device"},
        {"8", TOutput::DeviceFull, "cannot write output: No space left on device"},
        {"8", TOutput::ClosedPipe, "cannot write output: Broken pipe"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Jobs + " / " + row.Err);
#if ROTAVIX_CONVERTER_ON_WINDOWS
        if (row.Jobs != "1") continue;
#endif
        TConvertProcess process({"to-quaternion", "--jobs", row.Jobs}, row.Output);
        process.Send("30\t45\t60\n1\t2\t3\n", true);
        EXPECT_TRUE(process.Exchange(2.0)) << "still running after 2 s";
        EXPECT_EQ(process.Wait(1), 1);
        EXPECT_EQ(process.Err, "rotavix-convert: " + row.Err + "\n");
    }
}

// With a closed pipe the program must report the error and exit with status 1, which it could not
// do if the default action of SIGPIPE ended it.
TEST(ConverterStreamErrors, EndWithMessageAndStatus) {
    // The rows that read standard input get 100000 empty lines and so have many results to write.
    // The rows with values or --help write only a little, so a failure that shows up no earlier
    // than the final flush has to be reported too.
    const std::string input(100000, '\n');
    const std::string noSpace = "cannot write output: No space left on device";
    const std::string brokenPipe = "cannot write output: Broken pipe";
#if ROTAVIX_CONVERTER_ON_WINDOWS
    // Windows cannot read a directory (Wine hands one over as standard input):
    // ERROR_INVALID_FUNCTION, which msvcrt reports as EINVAL.
    const std::string isDirectory = "cannot read input: Invalid argument";
#else
    const std::string isDirectory = "cannot read input: Is a directory";
#endif
    // The streaming rows come with one job and with eight, and both must end in the same single
    // message whichever thread meets the error.
    const struct {
        std::vector<std::string> Args;
        TInput Input;
        TOutput Output;
        std::string Err;
    } rows[] = {
        {{"to-quaternion", "--jobs", "1"}, TInput::Pipe,      TOutput::DeviceFull, noSpace},
        {{"to-quaternion", "--jobs", "8"}, TInput::Pipe,      TOutput::DeviceFull, noSpace},
        {{"to-quaternion", "30", "45"},    TInput::Pipe,      TOutput::DeviceFull, noSpace},
        {{"--help"},                       TInput::Pipe,      TOutput::DeviceFull, noSpace},
        {{"to-euler", "--jobs", "1"},      TInput::Pipe,      TOutput::ClosedPipe, brokenPipe},
        {{"to-euler", "--jobs", "8"},      TInput::Pipe,      TOutput::ClosedPipe, brokenPipe},
        {{"to-euler", "1", "0", "0", "0"}, TInput::Pipe,      TOutput::ClosedPipe, brokenPipe},
        {{"to-euler", "--jobs", "1"},      TInput::Directory, TOutput::Pipe,       isDirectory},
        {{"to-euler", "--jobs", "8"},      TInput::Directory, TOutput::Pipe,       isDirectory},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Joined(row.Args, ' ') + " / " + row.Err);
        const TRun run = RunConvert(row.Args, input, row.Output, row.Input);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        // The whole of standard error is compared, so a second report or the usage text after the
        // message would fail the row.
        EXPECT_EQ(run.Err, "rotavix-convert: " + row.Err + "\n");
    }
}

}  // namespace
}  // namespace rotavix::internal::test
