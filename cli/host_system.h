#pragma once
// What the converter needs from the operating system, on Linux and on Windows.

#include "cli/run_stop.h"

namespace rotavix::cli {

// Makes standard input, output and error carry bytes unchanged (Windows would
// write "\r\n" for "\n" and end the input at a Ctrl-Z), and makes a write to
// a closed pipe fail with EPIPE instead of ending the process.
void PrepareStandardStreams();

// From now on SIGINT, SIGTERM and SIGHUP raise stop, so that a run ends
// after its write in progress, with whole lines; a second one ends the
// process at once. A signal the process was started ignoring stays ignored.
// Windows and WebAssembly keep their own handling.
void StopOnSignals(TRunStop& stop);

// The first signal StopOnSignals caught, or 0.
int CaughtSignal();

// Ends the process by signal, as the signal's default action does, so that
// the shell sees its status (130 for SIGINT, 143 for SIGTERM).
[[noreturn]] void EndBySignal(int signal);

}  // namespace rotavix::cli
