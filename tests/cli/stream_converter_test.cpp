// The streaming converter in-process, with chunk limits of a few bytes so
// that a short input spans many chunks, long lines and dropped lines.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "cli/stream_converter.h"
#include "memory_file.h"

namespace rotavix::cli {
namespace {

constexpr TChunkLimits Tiny{.Bytes = 16, .Lines = 2, .LineBytes = 40};

using test::Contents;
using test::FileWith;

TStreamOptions Options(TDirection direction, unsigned jobs, bool header = false) {
    TStreamOptions options;
    options.Direction = direction;
    options.Header = header;
    options.Jobs = jobs;
    options.Limits = Tiny;
    return options;
}

struct TResult {
    std::string Failure;
    std::string Out;
};

TResult Convert(const std::string& input, TStreamOptions options) {
    const int in = FileWith(input);
    const int out = ::memfd_create("stream-output", MFD_CLOEXEC);
    TResult result;
    result.Failure = ConvertStream(in, out, options);
    result.Out = Contents(out);
    ::close(in);
    ::close(out);
    return result;
}

// Input lines and the lines they give, mixed so that neighbouring chunks
// hold faults, reports, rejections, long lines and dropped lines.
const struct {
    const char* In;
    const char* Out;
} Lines[] = {
    {"0.82236\t0.36042\t0.43968\t0.02226",              "  30.000\t  45.000\t  60.000"},
    {"1\t1\t1\t1",                                       "rejected"},
    {"0.70711\t0\t0.70711\t0\r",                         "    +NAN\t  90.000\t    +NAN\tatan2: DOMAIN error\tatan2: DOMAIN error"},
    {"+NAN",                                             "error: Invalid floating point operation"},
    {"",                                                 "rejected"},
    {"0.8223600000000000000000000000\t0.36042\t0.43968\t0.02226", "error: line is longer than 40 bytes"},
    {"0.82236000000\t0.36042\t0.43968\t0.02226",         "  30.000\t  45.000\t  60.000"},
    {"1\t2\t3\t4\t5",                                    "error: line has 5 fields; at most 4 expected"},
    {"1e39",                                             "error: Floating point overflow"},
};

TEST(StreamConverter, SameOutputForEveryJobCount) {
    std::string input, expected;
    for (int repeat = 0; repeat < 50; ++repeat)
        for (const auto& line : Lines) {
            (input += line.In) += '\n';
            (expected += line.Out) += '\n';
        }
    for (unsigned jobs : {1u, 2u, 7u}) {
        SCOPED_TRACE(jobs);
        const TResult result = Convert(input, Options(TDirection::ToEuler, jobs));
        EXPECT_EQ(result.Failure, "");
        EXPECT_TRUE(result.Out == expected);  // not EXPECT_EQ: a long text in a failure message
    }
}

TEST(StreamConverter, HeaderOnlyOnTheFirstLine) {
    for (unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        const TResult result = Convert("w\tx\ty\tz\n1\t1\t1\t1\n1\t1\t1\t1\n1\t1\t1\t1\n",
                                       Options(TDirection::ToEuler, jobs, true));
        EXPECT_EQ(result.Out, "A\tB\tC\nrejected\nrejected\nrejected\n");
    }
}

TEST(StreamConverter, FailuresStopTheRun) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int in = FileWith("1\n2\n3\n");
    for (unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        const TStreamOptions options = Options(TDirection::ToQuaternion, jobs);
        EXPECT_EQ(ConvertStream(pipeFds[1], pipeFds[1], options), "cannot read input: Bad file descriptor");
        ::lseek(in, 0, SEEK_SET);
        EXPECT_EQ(ConvertStream(in, pipeFds[0], options), "cannot write output: Bad file descriptor");
    }
    ::close(in);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

}  // namespace
}  // namespace rotavix::cli
