/*
 * Sorts an argument list, which starts at the command and not at the program name, into a
 * TCommandLine, and returns every mistake as a UsageError result with its message instead of
 * printing it. The first argument picks the direction, help or version; one pass then splits the
 * rest into options and values. Checks that need the whole line come after that pass. Values are
 * views of the caller's argument texts, so those must outlive the result.
 */
#include "cli/command_line.h"

#include <charconv>

namespace rotavix::internal {
namespace {

TCommandLine UsageError(std::string message) {
    TCommandLine line;
    line.Action = TCommandLine::TAction::UsageError;
    line.Error = std::move(message);
    return line;
}

bool IsOption(std::string_view a) {
    // The size test keeps a[2] in range and leaves a bare "--" to the caller; "--5" counts as a
    // value.
    return a.size() > 2 && a.substr(0, 2) == "--" && ((a[2] >= 'a' && a[2] <= 'z') || (a[2] >= 'A' && a[2] <= 'Z'));
}

// A whole number from 1 to MaxJobs, nothing around it; 0 otherwise.
unsigned ParseJobs(std::string_view text) {
    unsigned jobs = 0;
    // from_chars takes no leading space or sign and stops at the first other character, so "4x"
    // fails the end test; an overflowing number sets error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > MaxJobs) return 0;
    return jobs;
}

}  // namespace

TCommandLine ParseCommandLine(std::span<const std::string_view> args) {
    if (args.empty()) return UsageError("no command given");
    TCommandLine line;
    line.Action = TCommandLine::TAction::Convert;
    line.Stream.Jobs = 0;  // not given
    if (args[0] == "--help" || args[0] == "-h") {
        line.Action = TCommandLine::TAction::Help;
        return line;
    }
    if (args[0] == "--version") {
        line.Action = TCommandLine::TAction::Version;
        return line;
    }
    if (args[0] == "to-quaternion")
        line.Stream.Direction = TDirection::ToQuaternion;
    else if (args[0] == "to-euler")
        line.Stream.Direction = TDirection::ToEuler;
    else
        return UsageError("unknown command '" + std::string(args[0]) + "'");

    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (optionsEnded || !(a == "--" || IsOption(a))) {
            line.Values.push_back(a);
            line.ConvertArguments = true;
        } else if (a == "--") {
            optionsEnded = true;
            // Set even when no value follows: "to-euler --" converts empty texts instead of
            // reading standard input.
            line.ConvertArguments = true;
        } else if (a == "--help") {
            // The pass goes on, so a later unknown option is still a usage error.
            line.Action = TCommandLine::TAction::Help;
        } else if (a == "--version") {
            line.Action = TCommandLine::TAction::Version;
        } else if (a == "--scalar-last") {
            line.Stream.Convert.ScalarLast = true;
        } else if (a == "--matrix") {
            line.Stream.Convert.Matrix = true;
        } else if (a == "--header") {
            line.Stream.Header = true;
        } else if (a == "--jobs" || a.substr(0, 7) == "--jobs=") {
            std::string_view count;
            if (a == "--jobs") {
                if (i + 1 == args.size()) return UsageError("--jobs needs a number");
                // Taken whatever it looks like: "--jobs --matrix" fails with '--matrix' as the bad
                // number.
                count = args[++i];
            } else {
                count = a.substr(7);
            }
            line.Stream.Jobs = ParseJobs(count);
            if (line.Stream.Jobs == 0)
                return UsageError("--jobs needs a whole number from 1 to " + std::to_string(MaxJobs) + ", not '" +
                                  std::string(count) + "'");
        } else {
            return UsageError("unknown option '" + std::string(a) + "'");
        }
    }
    if (line.Action != TCommandLine::TAction::Convert) return line;
    if (line.Values.size() > FieldCount(line.Stream.Direction))
        return UsageError("too many values: " + std::string(args[0]) + " takes at most " +
                          std::to_string(FieldCount(line.Stream.Direction)));
    if (line.ConvertArguments && line.Stream.Header) return UsageError("--header applies to standard input only");
    return line;
}

}  // namespace rotavix::internal
