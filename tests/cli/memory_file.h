#pragma once
// Files in memory for the streaming tests: they read and write as regular files do.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <string>

namespace rotavix::internal::test {

// A file descriptor positioned at the start of text.
inline int FileWith(const std::string& text) {
    const int fd = ::memfd_create("cli-test", MFD_CLOEXEC);
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

inline std::string Contents(int fd) {
    std::string text(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    EXPECT_EQ(::pread(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    return text;
}

}  // namespace rotavix::internal::test
