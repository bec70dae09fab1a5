#pragma once
// Limits the calling thread, and the threads and programs it starts from now
// on, to the first few cores it may use, for the life of a scope.

#include <gtest/gtest.h>

#include <sched.h>

namespace rotavix::internal::test {

class TCoreLimit {
public:
    explicit TCoreLimit(int cores) {
        EXPECT_EQ(::sched_getaffinity(0, sizeof Saved, &Saved), 0);
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
            if (CPU_ISSET(cpu, &Saved)) {
                CPU_SET(cpu, &set);
                ++taken;
            }
        }
        EXPECT_EQ(::sched_setaffinity(0, sizeof set, &set), 0);
        Cores = CPU_COUNT(&set);
    }
    ~TCoreLimit() { ::sched_setaffinity(0, sizeof Saved, &Saved); }
    TCoreLimit(const TCoreLimit&) = delete;
    TCoreLimit& operator=(const TCoreLimit&) = delete;

    int Cores;  // fewer than asked where this machine has fewer

private:
    cpu_set_t Saved;
};

}  // namespace rotavix::internal::test
