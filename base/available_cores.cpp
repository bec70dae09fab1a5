#include "base/available_cores.h"

#include <thread>

#if defined(_WIN32)
#include <windows.h>

#include <bit>
#elif !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace rotavix {

unsigned AvailableCores() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // WebAssembly without threads: everything runs on the calling thread
#else
#if defined(_WIN32)
    // The mask covers the process's processor group, at most 64 processors.
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
#elif !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
#endif
    unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
#endif
}

}  // namespace rotavix
