#pragma once
// Runs the built rotavix-convert with arguments and standard input, and
// collects what it writes and how it ends.

#include <string>
#include <string_view>
#include <vector>

namespace rotavix::test {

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

}  // namespace rotavix::test
