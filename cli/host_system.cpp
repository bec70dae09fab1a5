#include "cli/host_system.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <initializer_list>
#else
#include <csignal>
#endif

namespace rotavix::cli {

void PrepareStandardStreams() {
#ifdef _WIN32
    // Windows has no SIGPIPE: a write to a closed pipe already fails.
    for (int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace rotavix::cli
