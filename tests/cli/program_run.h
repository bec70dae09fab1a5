#pragma once
// Runs the converter under test with arguments and standard input, and
// collects what it writes and how it ends.

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rotavix::internal::test {

enum class TOutput {
    Pipe,        // standard output is collected
    DeviceFull,  // standard output is /dev/full: every write fails with ENOSPC
    ClosedPipe,  // standard output is a pipe whose reading end is already closed
};

enum class TInput {
    Pipe,       // standard input is a pipe that is given the input text
    Directory,  // standard input is the directory "/": every read fails with EISDIR
};

struct TRun {
    int Status = -1;  // the exit status, or 128 + the signal that ended it
    std::string Out;
    std::string Err;
};

TRun RunConvert(const std::vector<std::string>& args, std::string_view input = {}, TOutput output = TOutput::Pipe,
               TInput from = TInput::Pipe);

// The converter under test while it runs: the test feeds its standard input
// as it reads, collects what it writes, and may look at it or signal it
// meanwhile. It starts with SIGPIPE, SIGINT, SIGTERM and SIGHUP at their
// defaults, as from an interactive shell.
class TConvertProcess {
public:
    explicit TConvertProcess(const std::vector<std::string>& args, TOutput output = TOutput::Pipe,
                             TInput from = TInput::Pipe);
    ~TConvertProcess();  // kills the process if it still runs
    TConvertProcess(const TConvertProcess&) = delete;
    TConvertProcess& operator=(const TConvertProcess&) = delete;

    pid_t Pid() const { return Child; }

    // What is left to write to its standard input, which must outlive the
    // writing; then the input is closed, or with keepOpen it stays open and
    // idle, as a producer that has nothing more yet. Sending nothing with
    // keepOpen stops the writing of what is left.
    void Send(std::string_view input, bool keepOpen = false);

    // Writes the input and reads both outputs until until() holds, the
    // process has closed both, or `seconds` have passed; false in that last case.
    bool Exchange(double seconds, const std::function<bool()>& until = {});

    // Writes the input but reads nothing until the pipe of its standard
    // output is full, so that its next write waits for the reader; false
    // after `seconds`.
    bool FillOutputPipe(double seconds);

    // Its status as TRun has it, once it has ended; -1 if it still runs after
    // `seconds`.
    int Wait(double seconds);

    std::string Out;
    std::string Err;

private:
    void WriteSome();  // of the input, as much as its pipe takes now

    pid_t Child = -1;
    int Input = -1, OutRead = -1, ErrRead = -1;
    std::string_view Pending;
    bool KeepOpen = false;
    int Status = -1;
};

}  // namespace rotavix::internal::test
