#include "cli/write_all.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace rotavix::cli {

void WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "cannot write output");
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace rotavix::cli
