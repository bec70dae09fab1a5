#pragma once
// What the converter needs from the operating system, on Linux and on Windows.

#include "cli/run_stop.h"

namespace rotavix::internal {

// Makes standard input, output and error carry bytes unchanged (Windows would
// write "\r\n" for "\n" and end the input at a Ctrl-Z), and makes a write to
// a closed pipe fail with EPIPE instead of ending the process.
void PrepareStandardStreams();

// While it lives, SIGINT, SIGTERM and SIGHUP raise stop, so that a run ends
// after its write in progress, with whole lines; a second one ends the
// process at once. A signal the process was started ignoring stays ignored.
// Windows and WebAssembly keep their own handling.
class TStopOnSignals {
public:
    explicit TStopOnSignals(TRunStop& stop);
    ~TStopOnSignals();  // the signals' default actions again
    TStopOnSignals(const TStopOnSignals&) = delete;
    TStopOnSignals& operator=(const TStopOnSignals&) = delete;

    // The first signal caught, or 0.
    int Caught() const;
};

// Ends the process by signal, as the signal's default action does, so that
// the shell sees its status (130 for SIGINT, 143 for SIGTERM).
[[noreturn]] void EndBySignal(int signal);

}  // namespace rotavix::internal
