// rotavix-convert: the window's two conversions for scripts and batches.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/available_cores.h"
#include "cli/command_line.h"
#include "cli/help_text.h"
#include "cli/host_system.h"
#include "cli/stream_converter.h"
#include "cli/write_all.h"

namespace {

using namespace rotavix::internal;

// Returns the exit status as well as reporting, so callers can write "return Failed(...)". The
// message goes to standard error, which keeps standard output to result lines alone.
int Failed(const std::string& message) {
    std::fprintf(stderr, "rotavix-convert: %s\n", message.c_str());
    return 1;
}

// Writes text to standard output; 0, or 1 after a message on a write error.
int Print(std::string_view text) {
    try {
        WriteAll(STDOUT_FILENO, text);
        return 0;
    } catch (const std::system_error& e) {
        return Failed(e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is a write error to report, not a silent death.
    PrepareStandardStreams();

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const TCommandLine command = ParseCommandLine(args);
    switch (command.Action) {
    case TCommandLine::TAction::UsageError:
        std::fprintf(stderr, "rotavix-convert: %s\n%.*s", command.Error.c_str(), static_cast<int>(UsageText.size()),
                     UsageText.data());
        return 2;
    case TCommandLine::TAction::Help:
        return Print(std::string(UsageText) + "\n" + std::string(HelpText));
    case TCommandLine::TAction::Version:
        return Print(VersionText);
    case TCommandLine::TAction::Convert:
        break;
    }

    if (command.ConvertArguments) {
        TLineConverter converter(command.Stream.Direction, command.Stream.Convert);
        std::string out;
        converter.ConvertFields(command.Values, out);
        out += '\n';
        return Print(out);
    }

    TStreamOptions options = command.Stream;
    if (options.Jobs == 0) options.Jobs = rotavix::internal::WorkerThreads(rotavix::internal::AvailableCores());
    // Ctrl+C and the like end the run with whole lines written, then the
    // process as the signal would have.
    TRunStop stop;
    options.Stop = &stop;
    std::string failure;
    int caught;
    {
        const TStopOnSignals signals(stop);
        failure = ConvertStream(STDIN_FILENO, STDOUT_FILENO, options);
        caught = signals.Caught();
    }
    const int status = failure.empty() ? 0 : Failed(failure);
    if (caught != 0) EndBySignal(caught);
    return status;
}
