#pragma once
// Writes to a file descriptor, retrying short writes and interruptions.

#include <string_view>

namespace rotavix::cli {

// Throws std::system_error ("cannot write output: <reason>") on a write error.
void WriteAll(int fd, std::string_view data);

}  // namespace rotavix::cli
