// The streaming converter in-process, with chunk limits of a few bytes so
// that a short input spans many chunks, long lines and dropped lines.

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "cli/stream_converter.h"
#include "core_limit.h"
#include "known_lines.h"
#include "memory_file.h"

namespace rotavix::internal {
namespace {

// The plain quaternion row below has 31 bytes, and the one with extra zeros 37: both are over
// Bytes but within LineBytes, so they must still convert. The 40 reappears in the error text
// expected for the dropped line.
constexpr TChunkLimits Tiny{.Bytes = 16, .Lines = 2, .LineBytes = 40};

using test::Contents;
using test::Q30_45_60;
using test::QIdentity;
using test::FileWith;

// Sets Tiny for every test here; without header the first line counts as data.
TStreamOptions Options(TDirection direction, unsigned jobs, bool header = false) {
    TStreamOptions options;
    options.Direction = direction;
    options.Header = header;
    options.Jobs = jobs;
    options.Limits = Tiny;
    return options;
}

// An empty Failure means that the run succeeded.
struct TResult {
    std::string Failure;
    std::string Out;
};

// Runs the converter from one memory file to another. Contents reads from offset 0, so it does not
// matter that writing left the output positioned at its end.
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
    // Neither text holds its line end; the test adds it. 1 1 1 1 has squared length 4 and is
    // rejected, while 0.70711 twice gives about 1 and passes to the gimbal lock reports.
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

// Also on one core and on four, where the workers' turns at reading and
// writing interleave differently.
TEST(StreamConverter, SameOutputForEveryJobCount) {
    // 9 rows times 50 give 450 lines, far more than the 7 jobs at most, so each worker can get
    // many turns and a wrong order shows in the output.
    std::string input, expected;
    for (int repeat = 0; repeat < 50; ++repeat)
        for (const auto& line : Lines) {
            (input += line.In) += '\n';
            (expected += line.Out) += '\n';
        }
    // 0 stands for no limit: the run then uses whatever cores the machine grants.
    for (int cores : {0, 1, 4}) {
        // Lives for one round of the outer loop, so one limit covers all three job counts and is
        // gone before the next is set.
        std::optional<test::TCoreLimit> limit;
        if (cores != 0) limit.emplace(cores);
        for (unsigned jobs : {1u, 2u, 7u}) {
            SCOPED_TRACE(testing::Message() << jobs << " jobs on " << cores << " cores");
            const TResult result = Convert(input, Options(TDirection::ToEuler, jobs));
            EXPECT_EQ(result.Failure, "");
            EXPECT_TRUE(result.Out == expected);  // not EXPECT_EQ: a long text in a failure message
        }
    }
}

// Each line is written as soon as it has been read, before the producer
// writes the next one.
TEST(StreamConverter, SlowProducerNotHeldBack) {
    for (unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        // Pipes rather than memory files, because a file would show end of input at once and could
        // not play a producer that pauses.
        int in[2], out[2];
        ASSERT_EQ(::pipe(in), 0);
        ASSERT_EQ(::pipe(out), 0);
        std::string failure;
        // ConvertStream returns only at the end of input, so it needs its own thread while this
        // one plays both producer and reader. failure belongs to that thread until the join.
        std::thread run([&] { failure = ConvertStream(in[0], out[1], Options(TDirection::ToQuaternion, jobs)); });
        const struct {
            std::string In, Out;
        } lines[] = {
            {"30\t45\t60\n", Q30_45_60 + "\n"},
            {"\n",           QIdentity + "\n"},
            {"90\n",         " 0.70711\t 0.00000\t 0.00000\t 0.70711\n"},
        };
        // The next line is sent only after the previous answer has arrived. The first line has 9
        // bytes, below both the 16 bytes and the 2 lines of Tiny, so a converter that waited for a
        // full chunk would never answer it.
        for (const auto& line : lines) {
            ASSERT_EQ(::write(in[1], line.In.data(), line.In.size()), static_cast<ssize_t>(line.In.size()));
            std::string written;
            pollfd ready{out[0], POLLIN, 0};
            // A read may return part of a line, hence the loop up to the line end. After 10
            // seconds of silence it gives up, and the comparison below fails instead of the test
            // hanging.
            while (written.find('\n') == std::string::npos && ::poll(&ready, 1, 10'000) == 1) {
                char block[256];
                const ssize_t n = ::read(out[0], block, sizeof block);
                if (n <= 0) break;
                written.append(block, static_cast<std::size_t>(n));
            }
            EXPECT_EQ(written, line.Out);
        }
        ::close(in[1]);
        // The close of in[1] must come first: it is the end of input that lets the thread finish.
        run.join();
        EXPECT_EQ(failure, "");
        ::close(in[0]);
        ::close(out[0]);
        ::close(out[1]);
    }
}

// With at most 2 lines to a chunk, these 4 lines span several chunks, so a header taken once per
// chunk instead of once per stream would replace a later "rejected".
TEST(StreamConverter, HeaderOnlyOnTheFirstLine) {
    for (unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        const TResult result = Convert("w\tx\ty\tz\n1\t1\t1\t1\n1\t1\t1\t1\n1\t1\t1\t1\n",
                                       Options(TDirection::ToEuler, jobs, true));
        EXPECT_EQ(result.Out, "A\tB\tC\nrejected\nrejected\nrejected\n");
    }
}

// A write error ends the run while the producer, idle, keeps its input open:
// the reader waiting for input is woken. A read error ends it too.
TEST(StreamConverter, FailuresStopTheRun) {
    for (unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        const TStreamOptions options = Options(TDirection::ToQuaternion, jobs);
        int in[2], out[2];
        ASSERT_EQ(::pipe(in), 0);
        ASSERT_EQ(::pipe(out), 0);
        ASSERT_EQ(::write(in[1], "1\n2\n3\n", 6), 6);
        std::promise<std::string> failure;
        std::future<std::string> ended = failure.get_future();
        std::thread run([&] { failure.set_value(ConvertStream(in[0], out[0], options)); });  // out[0] cannot be written
        const bool stopped = ended.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
        EXPECT_TRUE(stopped) << "still running after 2 s";
        ::close(in[1]);  // lets it end if it did not
        run.join();
        EXPECT_EQ(ended.get(), "cannot write output: Bad file descriptor");
        EXPECT_EQ(ConvertStream(out[1], out[1], options), "cannot read input: Bad file descriptor");
        for (int fd : {in[0], out[0], out[1]}) ::close(fd);
    }
}

}  // namespace
}  // namespace rotavix::internal
