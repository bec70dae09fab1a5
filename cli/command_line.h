#pragma once
// The command line of rotavix-convert:
//   rotavix-convert to-quaternion|to-euler [options] [values]
//   rotavix-convert --help | --version
// Values may start with '-' ("-90", "-INF"); only "--" followed by a letter is
// an option, and "--" ends the options.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/available_cores.h"
#include "cli/stream_converter.h"

namespace rotavix::internal {

inline constexpr unsigned MaxJobs = MaxWorkers;

struct TCommandLine {
    enum class TAction { Convert, Help, Version, UsageError };
    TAction Action = TAction::UsageError;
    std::string Error;  // for UsageError

    // What to convert and how; ParseCommandLine leaves Jobs 0 unless --jobs gives it.
    TStreamOptions Stream;
    // Values to convert once; without them (and without "--") standard input is converted.
    std::vector<std::string_view> Values;
    bool ConvertArguments = false;
};

TCommandLine ParseCommandLine(std::span<const std::string_view> args);

}  // namespace rotavix::internal
