#pragma once
// What a library call must leave as it found it: the whole floating-point
// environment (x87 control and status words, MXCSR with its flags) and errno.
// Inside the call the environment is the default one (round to nearest, no
// flush to zero, every exception masked): a caller built with -ffast-math runs
// with flush-to-zero set in MXCSR, and the conversions must not see it.

#include <cerrno>
#include <cfenv>

namespace rotavix::internal {

class TCallerState {
public:
    TCallerState() noexcept : Errno(errno) {
        fegetenv(&Environment);
        fesetenv(FE_DFL_ENV);
    }
    ~TCallerState() {
        fesetenv(&Environment);
        errno = Errno;
    }
    TCallerState(const TCallerState&) = delete;
    TCallerState& operator=(const TCallerState&) = delete;

private:
    fenv_t Environment;
    int Errno;
};

// For a worker thread of the library's own: the default environment, nothing to give back.
inline void UseDefaultEnvironment() noexcept { fesetenv(FE_DFL_ENV); }

}  // namespace rotavix::internal
