#include "cli/host_system.h"

#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <initializer_list>
#else
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <initializer_list>
#endif

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define ROTAVIX_STOP_ON_SIGNALS 1
#endif

namespace rotavix::cli {
namespace {

#if ROTAVIX_STOP_ON_SIGNALS
std::atomic<int> Caught = 0;
TRunStop* SignalStop = nullptr;

void RestoreDefault(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void OnStopSignal(int signal) {
    int none = 0;
    if (Caught.compare_exchange_strong(none, signal)) {
        SignalStop->Raise();
        return;
    }
    // A second signal: its default action, once this handler returns.
    RestoreDefault(signal);
    ::raise(signal);
}
#endif

}  // namespace

void PrepareStandardStreams() {
#ifdef _WIN32
    // Windows has no SIGPIPE: a write to a closed pipe already fails.
    for (int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void StopOnSignals([[maybe_unused]] TRunStop& stop) {
#if ROTAVIX_STOP_ON_SIGNALS
    SignalStop = &stop;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {}, previous {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;  // the waits that must end at a stop are poll()s, which never restart
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
#endif
}

int CaughtSignal() {
#if ROTAVIX_STOP_ON_SIGNALS
    return Caught.load();
#else
    return 0;
#endif
}

void EndBySignal(int signal) {
#if ROTAVIX_STOP_ON_SIGNALS
    RestoreDefault(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
#endif
    std::_Exit(128 + signal);  // where the signal does not end the process
}

}  // namespace rotavix::cli
