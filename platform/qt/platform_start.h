#pragma once
// Starting Qt's platform plugin (the connection to the display). Qt ends the
// process with SIGABRT and several lines of its own when the plugin cannot
// start: no display, an unreachable one, a platform that is not installed.
// While a TPlatformStartWatch exists, such a failure instead prints one line
// on standard error, with the cause Qt names and what to do, and ends the
// process with status 1. Any other messages Qt gives meanwhile are held back
// and passed on when the watch ends.

namespace rotavix::internal {

class TPlatformStartWatch {
public:
    TPlatformStartWatch();
    ~TPlatformStartWatch();
    TPlatformStartWatch(const TPlatformStartWatch&) = delete;
    TPlatformStartWatch& operator=(const TPlatformStartWatch&) = delete;
};

}  // namespace rotavix::internal
