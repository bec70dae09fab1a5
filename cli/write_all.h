#pragma once
// Writes to a file descriptor, retrying short writes and interruptions.

#include <cstddef>
#include <string_view>

namespace rotavix::internal {

// The system's write(): the bytes written, or -1 with errno set. A test may
// give WriteAll another.
using TWriteFunction = std::ptrdiff_t (*)(int fd, const char* data, std::size_t size);
std::ptrdiff_t SystemWrite(int fd, const char* data, std::size_t size);

// Throws std::system_error ("cannot write output: <reason>") on a write error.
void WriteAll(int fd, std::string_view data, TWriteFunction write = SystemWrite);

}  // namespace rotavix::internal
