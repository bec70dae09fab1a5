// The converter's line handling on arbitrary bytes. The first byte picks the
// command, the options and one job or three; the rest is the standard input.
// It is streamed in chunks of a few bytes and must give exactly one output
// line per input line, each the one a lone TLineConverter gives for that line.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/stream_converter.h"

namespace {

using namespace rotavix::internal;

void Require(bool condition) {
    if (!condition) std::abort();
}

constexpr TChunkLimits Tiny{.Bytes = 16, .Lines = 3, .LineBytes = 48};

// What each line must give, converted alone.
std::string Expected(std::string_view input, const TStreamOptions& options) {
    TLineConverter converter(options.Direction, options.Convert);
    std::string out;
    bool header = options.Header;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        if (header) {
            converter.AppendColumnNames(out);
            header = false;
        } else {
            // A CR before the line's end is dropped before the length counts.
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (line.size() > Tiny.LineBytes)
                out += "error: line is longer than 48 bytes";
            else
                converter.ConvertLine(line, out);
        }
        out += '\n';
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return out;
}

int FileWith(std::string_view text) {
    const int fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
    Require(::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string Contents(int fd) {
    std::string text(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    Require(::pread(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    TStreamOptions options;
    options.Direction = (data[0] & 1) != 0 ? TDirection::ToEuler : TDirection::ToQuaternion;
    options.Convert.ScalarLast = (data[0] & 2) != 0;
    options.Convert.Matrix = (data[0] & 4) != 0;
    options.Header = (data[0] & 8) != 0;
    options.Jobs = (data[0] & 16) != 0 ? 3 : 1;  // three: the threaded pipeline, which orders chunks itself
    options.Limits = Tiny;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    const int in = FileWith(input);
    const int out = ::memfd_create("fuzz-output", MFD_CLOEXEC);
    Require(ConvertStream(in, out, options).empty());
    const std::string streamed = Contents(out);
    ::close(in);
    ::close(out);
    const std::size_t lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) +
                              (!input.empty() && input.back() != '\n' ? 1 : 0);
    Require(static_cast<std::size_t>(std::count(streamed.begin(), streamed.end(), '\n')) == lines);
    Require(streamed == Expected(input, options));
    return 0;
}
