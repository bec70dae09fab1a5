#include "cli/run_stop.h"

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define ROTAVIX_HAVE_WAKE_PIPE 1
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace rotavix::internal {

TRunStop::TRunStop() {
#if ROTAVIX_HAVE_WAKE_PIPE
    // Without a pipe a raise still stops every read that has not yet started.
    if (::pipe2(Wake, O_CLOEXEC | O_NONBLOCK) != 0) Wake[0] = Wake[1] = -1;
#endif
}

TRunStop::~TRunStop() {
#if ROTAVIX_HAVE_WAKE_PIPE
    for (int fd : Wake)
        if (fd >= 0) ::close(fd);
#endif
}

void TRunStop::Raise() noexcept {
    Flag.store(true, std::memory_order_release);
#if ROTAVIX_HAVE_WAKE_PIPE
    if (Wake[1] < 0) return;
    const int saved = errno;  // a signal handler leaves errno as it found it
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(Wake[1], &byte, 1);  // a full pipe is readable already
    errno = saved;
#endif
}

}  // namespace rotavix::internal
