#pragma once
// What the converter needs from the operating system, on Linux and on Windows.

namespace rotavix::cli {

// Makes standard input, output and error carry bytes unchanged (Windows would
// write "\r\n" for "\n" and end the input at a Ctrl-Z), and makes a write to
// a closed pipe fail with EPIPE instead of ending the process.
void PrepareStandardStreams();

}  // namespace rotavix::cli
