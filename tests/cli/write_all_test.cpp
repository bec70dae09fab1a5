// Writing all of a text through a write() that takes a few bytes at a time
// and is interrupted now and then, as a pipe read slowly and a stop with
// Ctrl+Z make it.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "cli/write_all.h"
#include "memory_file.h"

namespace rotavix::internal {
namespace {

std::ptrdiff_t ShortWrite(int fd, const char* data, std::size_t size) {
    static int calls = 0;
    if (++calls % 3 == 0) {
        errno = EINTR;
        return -1;
    }
    return ::write(fd, data, std::min<std::size_t>(size, 7));
}

TEST(WriteAll, ShortWritesGoOnWhereTheyStopped) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += std::to_string(i) + "\t0.5\n";
    const int fd = ::memfd_create("write-all", MFD_CLOEXEC);
    WriteAll(fd, text, ShortWrite);
    EXPECT_EQ(test::Contents(fd), text);
    ::close(fd);
}

}  // namespace
}  // namespace rotavix::internal
