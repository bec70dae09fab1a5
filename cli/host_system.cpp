#include "cli/host_system.h"

#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <initializer_list>
#else
#include <signal.h>

#include <atomic>
#include <csignal>
#endif

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define ROTAVIX_STOP_ON_SIGNALS 1
#endif

namespace rotavix::internal {
namespace {

#if ROTAVIX_STOP_ON_SIGNALS
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};
std::atomic<int> FirstCaught = 0;
TRunStop* SignalStop = nullptr;

void RestoreDefault(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

void OnStopSignal(int signal) {
    int none = 0;
    if (FirstCaught.compare_exchange_strong(none, signal)) {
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

TStopOnSignals::TStopOnSignals([[maybe_unused]] TRunStop& stop) {
#if ROTAVIX_STOP_ON_SIGNALS
    SignalStop = &stop;
    for (int signal : StopSignals) {
        struct sigaction action {}, previous {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;  // the waits that must end at a stop are poll()s, which never restart
        ::sigaction(signal, &action, nullptr);
    }
#endif
}

TStopOnSignals::~TStopOnSignals() {
#if ROTAVIX_STOP_ON_SIGNALS
    for (int signal : StopSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == OnStopSignal) RestoreDefault(signal);
    }
#endif
}

int TStopOnSignals::Caught() const {
#if ROTAVIX_STOP_ON_SIGNALS
    return FirstCaught.load();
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

}  // namespace rotavix::internal
