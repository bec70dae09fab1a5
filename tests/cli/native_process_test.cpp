// The converter built here as a process the test watches while it runs: the
// threads its default job count starts, and how SIGINT, SIGTERM and SIGHUP
// end it. (The Windows and Node converters handle neither this way.)

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/available_cores.h"
#include "core_limit.h"
#include "program_run.h"

namespace rotavix::internal::test {
namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

int ThreadsOf(pid_t pid) {
    const auto tasks = std::filesystem::path("/proc") / std::to_string(pid) / "task";
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(tasks), {}));
}

// The threads of a converter that has written its first line and waits for
// more input (all its workers have started by then; an emulator adds its
// own threads, the same for every job count), once the count reaches
// `expected` (if given) or after a second.
int ThreadsWhileWaiting(const std::vector<std::string>& args, int expected = 0) {
    TConvertProcess process(args);
    process.Send("30\t45\t60\n", true);
    EXPECT_TRUE(process.Exchange(10, [&] { return !process.Out.empty() && process.Out.back() == '\n'; }));
    int threads = ThreadsOf(process.Pid());
    for (const auto start = TClock::now(); expected != 0 && threads != expected && SecondsSince(start) < 1;) {
        std::this_thread::sleep_for(10ms);
        threads = ThreadsOf(process.Pid());
    }
    process.Send({});
    EXPECT_TRUE(process.Exchange(10));
    EXPECT_EQ(process.Wait(10), 0);
    return threads;
}

// The default --jobs is the number of cores the process may use: one worker
// thread each, the calling thread one of them.
TEST(ConverterJobs, DefaultFollowsTheCoreLimit) {
    const int oneJob = ThreadsWhileWaiting({"to-quaternion", "--jobs", "1"});
    const struct {
        int Cores;  // 0: no limit
        std::vector<std::string> Options;
        int Jobs;   // 0: the available cores
    } runs[] = {
        {0, {"--jobs", "8"}, 8},
        {1, {},              0},
        {4, {},              0},
        {4, {"--jobs", "3"}, 3},
    };
    for (const auto& run : runs) {
        std::optional<TCoreLimit> limit;
        if (run.Cores != 0) limit.emplace(run.Cores);
        const int jobs = run.Jobs != 0 ? run.Jobs : static_cast<int>(AvailableCores());
        SCOPED_TRACE(testing::Message() << run.Cores << " cores, " << jobs << " jobs expected");
        std::vector<std::string> args{"to-quaternion"};
        args.insert(args.end(), run.Options.begin(), run.Options.end());
        EXPECT_EQ(ThreadsWhileWaiting(args, oneJob + jobs - 1) - oneJob + 1, jobs);
    }
}

// Distinct lines, so that a prefix of the output shows which lines it holds.
std::string ManyLines(int count) {
    std::string input;
    for (int i = 0; i < count; ++i)
        input += std::to_string(i % 360) + "\t" + std::to_string(i % 179 - 89) + "\t" + std::to_string(i % 347) + "\n";
    return input;
}

class ConverterSignals : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Input = new std::string(ManyLines(200'000));
        Full = new std::string(RunConvert({"to-quaternion", "--jobs", "1"}, *Input).Out);
    }
    static void TearDownTestSuite() {
        delete Input;
        delete Full;
    }

    // A converter given the whole input, which then stays open: it ends
    // only by the signal. Its output has been read up to `bytes`.
    static std::unique_ptr<TConvertProcess> StartAndReadUpTo(const std::string& jobs, std::size_t bytes) {
        auto process = std::make_unique<TConvertProcess>(std::vector<std::string>{"to-quaternion", "--jobs", jobs});
        process->Send(*Input, true);
        EXPECT_TRUE(process->Exchange(30, [&] { return process->Out.size() >= bytes; }));
        return process;
    }

    static std::string* Input;
    static std::string* Full;
};

std::string* ConverterSignals::Input = nullptr;
std::string* ConverterSignals::Full = nullptr;

// Stopped anywhere, and mostly while a write waits for the reader of the
// output (which pauses): the write finishes, chunks converted but not
// written are dropped, and the process ends by the signal itself.
TEST_F(ConverterSignals, StopAfterWholeLines) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const std::string jobs : {"1", "8"}) {
            for (int repeat = 0; repeat < 6; ++repeat) {
                SCOPED_TRACE(testing::Message() << "signal " << signal << ", --jobs " << jobs << ", run " << repeat);
                const std::size_t readBefore = 100'000 + 517'211 * static_cast<std::size_t>(repeat);
                const auto process = StartAndReadUpTo(jobs, readBefore);
                if (repeat % 3 != 0) {
                    EXPECT_TRUE(process->FillOutputPipe(10));  // its write waits for the reader
                }
                ASSERT_EQ(::kill(process->Pid(), signal), 0);
                const auto signalled = TClock::now();
                process->Send({}, true);  // the producer goes idle
                EXPECT_TRUE(process->Exchange(5));
                EXPECT_EQ(process->Wait(5), 128 + signal);
                EXPECT_LT(SecondsSince(signalled), 1.0);

                const std::string& out = process->Out;
                EXPECT_TRUE(out.empty() || out.back() == '\n') << "a cut line";
                EXPECT_LT(out.size(), Full->size());
                EXPECT_EQ(Full->compare(0, out.size(), out), 0) << "not the first lines of the output";
                EXPECT_EQ(process->Err, "");
            }
        }
    }
}

// A write that cannot finish, its output no longer read, holds the first
// signal's stop back; a second signal ends the process at once.
TEST_F(ConverterSignals, SecondSignalEndsAtOnce) {
    for (const std::string jobs : {"1", "8"}) {
        SCOPED_TRACE(jobs);
        const auto process = StartAndReadUpTo(jobs, 300'000);
        ASSERT_TRUE(process->FillOutputPipe(10));
        ASSERT_EQ(::kill(process->Pid(), SIGTERM), 0);
        EXPECT_EQ(process->Wait(0.2), -1) << "ended before its write finished";
        ASSERT_EQ(::kill(process->Pid(), SIGINT), 0);
        EXPECT_EQ(process->Wait(1), 128 + SIGINT);
    }
}

}  // namespace
}  // namespace rotavix::internal::test
