#pragma once
// How many cores this process may really use, for choosing a number of worker
// threads: the processors of the calling thread's affinity mask (what taskset
// or a cpuset sets), fewer where a cgroup v2 CPU quota allows less (cpu.max,
// which is what a container's --cpus sets and what the mask does not show).

#include <optional>
#include <string>
#include <string_view>

namespace rotavix::internal {

// The cores a cpu.max text ("<quota> <period>" in microseconds) allows,
// rounded up, since a part of a core still runs one more thread:
//   "200000 100000" -> 2    "250000 100000" -> 3    "50000 100000" -> 1
//   "max 100000", "", "x 1", "100000 0" -> 0 (no limit)
unsigned QuotaCores(std::string_view cpuMax);

// Where this process's cgroup v2 group lies: the mount point of the cgroup2
// hierarchy and the group's path below it ("" or "/a/b").
struct TCgroupPlace {
    std::string Mount;
    std::string Group;
    friend bool operator==(const TCgroupPlace&, const TCgroupPlace&) = default;
};

// From the texts of /proc/self/cgroup and /proc/self/mountinfo; none without
// a cgroup2 mount or a "0::" line, or when the group lies outside the mount.
std::optional<TCgroupPlace> FindCgroup(std::string_view procCgroup, std::string_view mountInfo);

// The tightest quota of the group and of its parents up to the mount point,
// which all limit it; 0 where none sets one.
unsigned CgroupQuotaCores(const TCgroupPlace& place);

// The processors of the affinity mask (else what the standard library
// reports), capped by the cgroup's quota; at least 1.
unsigned AvailableCores();

// The most worker threads the converter (--jobs) and the library (Threads)
// start, whatever the machine.
inline constexpr unsigned MaxWorkers = 256;

// The worker threads for a wanted count (a number asked for, or the available
// cores by default): at least 1, at most MaxWorkers.
//   300 -> 256    256 -> 256    8 -> 8    1 -> 1    0 -> 1
unsigned WorkerThreads(unsigned wanted);

}  // namespace rotavix::internal
