#include "base/available_cores.h"

#include <sched.h>

#include <thread>

namespace rotavix {

unsigned AvailableCores() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // WebAssembly without threads: everything runs on the calling thread
#else
#ifndef __EMSCRIPTEN__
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
