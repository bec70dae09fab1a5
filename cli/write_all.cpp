#include "cli/write_all.h"

#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace rotavix::internal {
namespace {

// The errno of a failed write. msvcrt reports a write to a pipe without a
// reader as EINVAL; the Windows error tells it apart, and it is EPIPE here too.
int WriteError() {
#ifdef _WIN32
    switch (_doserrno) {
    case ERROR_BROKEN_PIPE:         // the reader closed the pipe
    case ERROR_NO_DATA:             // the pipe is being closed
    case ERROR_PIPE_NOT_CONNECTED:  // no process at the other end
        return EPIPE;
    }
#endif
    return errno;
}

constexpr std::size_t MaxWrite = std::size_t{1} << 30;

}  // namespace

std::ptrdiff_t SystemWrite(int fd, const char* data, std::size_t size) {
    // At most 1 GiB per call: Windows' write takes an unsigned int count.
    return ::write(fd, data, static_cast<unsigned>(std::min(size, MaxWrite)));
}

void WriteAll(int fd, std::string_view data, TWriteFunction write) {
    while (!data.empty()) {
        const std::ptrdiff_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(WriteError(), std::generic_category(), "cannot write output");
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace rotavix::internal
