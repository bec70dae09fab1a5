// rotavix-convert: the window's two conversions for scripts and batches.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/line_converter.h"

namespace {

using rotavix::cli::TDirection;
using rotavix::cli::TLineConverter;

constexpr std::string_view Version = "rotavix-convert 1.0.0";

constexpr std::string_view Usage =
    "usage: rotavix-convert to-quaternion [A B C]\n"
    "       rotavix-convert to-euler [Q1 Q2 Q3 Q4]\n"
    "       rotavix-convert --help | --version\n";

constexpr std::string_view Help =
    "Converts a rotation between Euler angles and a quaternion, digit for digit as\n"
    "the Rotavix window does.\n"
    "\n"
    "  to-quaternion A B C     angles in degrees: A about Z, B about Y, C about X,\n"
    "                          R = Rz(A) * Ry(B) * Rx(C)\n"
    "  to-euler Q1 Q2 Q3 Q4    Q1 is the scalar part; accepted when the squared\n"
    "                          length lies in [0.95, 1.05]\n"
    "\n"
    "With values on the command line, converts them once; missing values are empty\n"
    "texts. Without values, converts standard input: one conversion per line, the\n"
    "texts of a line separated by TAB characters.\n"
    "\n"
    "Each conversion prints one line, the result texts joined by TAB exactly as the\n"
    "window's fields show them, then one more field per domain-error report\n"
    "(\"sqrt: DOMAIN error\", \"atan2: DOMAIN error\"). A rejected quaternion prints\n"
    "\"rejected\"; a fault prints \"error: \" and its message.\n"
    "\n"
    "Texts are read as the window reads them: a decimal point or a decimal comma,\n"
    "\"+INF\", \"-INF\", \"+NAN\", \"-NAN\"; anything else that is no number reads as 0.\n";

// Writes all of data to fd; false on a write error.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int UsageError(std::string_view message) {
    std::fprintf(stderr, "rotavix-convert: %.*s\n%.*s", static_cast<int>(message.size()), message.data(),
                 static_cast<int>(Usage.size()), Usage.data());
    return 2;
}

int WriteFailed() {
    std::fprintf(stderr, "rotavix-convert: cannot write output: %s\n", std::strerror(errno));
    return 1;
}

// Streams standard input: reads blocks, converts each complete line, and
// writes output in large blocks. Memory holds one block and the longest line.
int ConvertStream(TDirection direction) {
    constexpr std::size_t BlockSize = 1 << 16;
    constexpr std::size_t FlushSize = 1 << 16;
    TLineConverter converter(direction);
    std::string pending;  // start of a line whose end has not arrived yet
    std::string out;
    out.reserve(FlushSize + 4096);
    std::vector<char> block(BlockSize);

    auto convertLine = [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CR LF line end
        converter.ConvertLine(line, out);
        out += '\n';
    };

    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, block.data(), block.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            std::fprintf(stderr, "rotavix-convert: cannot read input: %s\n", std::strerror(errno));
            return 1;
        }
        if (n == 0) break;
        std::string_view data(block.data(), static_cast<std::size_t>(n));
        std::size_t newline;
        while ((newline = data.find('\n')) != std::string_view::npos) {
            if (pending.empty()) {
                convertLine(data.substr(0, newline));
            } else {
                pending.append(data.substr(0, newline));
                convertLine(pending);
                pending.clear();
            }
            data.remove_prefix(newline + 1);
            if (out.size() >= FlushSize) {
                if (!WriteAll(STDOUT_FILENO, out)) return WriteFailed();
                out.clear();
            }
        }
        pending.append(data);
    }
    if (!pending.empty()) convertLine(pending);  // last line without a line end
    if (!WriteAll(STDOUT_FILENO, out)) return WriteFailed();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return UsageError("no command given");
    if (args[0] == "--help" || args[0] == "-h") {
        std::fwrite(Usage.data(), 1, Usage.size(), stdout);
        std::fputc('\n', stdout);
        std::fwrite(Help.data(), 1, Help.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : WriteFailed();
    }
    if (args[0] == "--version") {
        std::printf("%.*s\n", static_cast<int>(Version.size()), Version.data());
        return std::fflush(stdout) == 0 ? 0 : WriteFailed();
    }

    TDirection direction;
    if (args[0] == "to-quaternion")
        direction = TDirection::ToQuaternion;
    else if (args[0] == "to-euler")
        direction = TDirection::ToEuler;
    else
        return UsageError("unknown command '" + std::string(args[0]) + "'");

    // Values may start with '-' ("-90", "-INF"); only "--word" is an option, and "--" ends options.
    std::vector<std::string_view> values;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 2 && a.substr(0, 2) == "--" &&
                   ((a[2] >= 'a' && a[2] <= 'z') || (a[2] >= 'A' && a[2] <= 'Z'))) {
            return UsageError("unknown option '" + std::string(a) + "'");
        } else {
            values.push_back(a);
        }
    }

    if (values.empty() && !optionsEnded) return ConvertStream(direction);
    if (values.size() > rotavix::cli::FieldCount(direction))
        return UsageError("too many values: " + std::string(args[0]) + " takes at most " +
                          std::to_string(rotavix::cli::FieldCount(direction)));
    TLineConverter converter(direction);
    std::string out;
    converter.ConvertFields(values, out);
    out += '\n';
    return WriteAll(STDOUT_FILENO, out) ? 0 : WriteFailed();
}
