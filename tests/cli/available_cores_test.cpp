// The cores the process may use, which set the default number of jobs and
// library threads: the affinity mask, the cgroup v2 CPU quota that caps it,
// and the cap on workers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/available_cores.h"
#include "core_limit.h"

namespace rotavix::internal {
namespace {

// Checks in three steps how a core count is derived from cgroup v2 limits. QuotaCores is given the
// text of a cpu.max file, FindCgroup is given the texts of the process's cgroup list and mount
// table, and CgroupQuotaCores reads real files below a temporary directory. The first two work on
// plain strings, so their rows do not depend on the machine's own groups. Throughout, a count of 0
// means that no quota was found.
TEST(AvailableCores, QuotaRoundsUp) {
    const struct {
        const char* CpuMax;
        // Quota divided by period, rounded up: 250000 / 100000 is 2.5 and gives 3, while 1000 /
        // 1000000 still gives 1. Text that is not exactly two positive whole numbers gives 0, as
        // "max" does.
        unsigned Cores;
    } rows[] = {
        {"200000 100000\n",      2},
        {"250000 100000\n",      3},
        {"50000 100000\n",       1},
        {"1000 1000000",         1},
        {"max 100000\n",         0},
        {"",                     0},
        {"100000\n",             0},
        {"100000 0\n",           0},
        {"0 100000\n",           0},
        {"-100000 100000\n",     0},
        {"1e5 100000\n",         0},
        {"100000 100000 1\n",    0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.CpuMax);
        EXPECT_EQ(QuotaCores(row.CpuMax), row.Cores);
    }
}

// The optional fields before " - " vary in number (none on the first line, shared:9 on the
// second), so the file system type has to be found after the dash.
constexpr const char* HostMounts =
    "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
    "30 22 0:26 / /sys/fs/cgroup rw,nosuid,nodev shared:9 - cgroup2 cgroup2 rw,nsdelegate\n";

TEST(AvailableCores, FindsTheGroupBelowTheCgroup2Mount) {
    const struct {
        const char* Name;
        const char* ProcCgroup;
        const char* MountInfo;
        std::optional<TCgroupPlace> Place;
    } rows[] = {
        {"host", "0::/user.slice/session-2.scope\n", HostMounts, TCgroupPlace{"/sys/fs/cgroup", "/user.slice/session-2.scope"}},
        {"container", "0::/\n", HostMounts, TCgroupPlace{"/sys/fs/cgroup", ""}},
        {"hybrid", "4:cpu,cpuacct:/x\n0::/x\n",
         "33 32 0:30 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
         "42 32 0:39 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n",
         TCgroupPlace{"/sys/fs/cgroup/unified", "/x"}},
        {"mounted below its root", "0::/docker/ab12/app\n",
         "30 22 0:26 /docker/ab12 /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n", TCgroupPlace{"/sys/fs/cgroup", "/app"}},
        {"outside the mounted part", "0::/docker/ab123\n",
         "30 22 0:26 /docker/ab12 /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n", std::nullopt},
        {"escaped mount point", "0::/a\n",
         "30 22 0:26 / /mnt/cg\\040two rw master:1 - cgroup2 none rw\n", TCgroupPlace{"/mnt/cg two", "/a"}},
        {"escape at the end", "0::/a\n", "30 22 0:26 / /mnt/cg\\040 rw - cgroup2 none rw\n",
         TCgroupPlace{"/mnt/cg ", "/a"}},
        {"escaped backslash at the end", "0::/a\n", "30 22 0:26 / /mnt/cg\\134 rw - cgroup2 none rw\n",
         TCgroupPlace{"/mnt/cg\\", "/a"}},
        {"cut escape", "0::/a\n", "30 22 0:26 / /mnt/cg\\04 rw - cgroup2 none rw\n",
         TCgroupPlace{"/mnt/cg\\04", "/a"}},
        {"only version 1", "4:cpu,cpuacct:/x\n", "33 32 0:30 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n",
         std::nullopt},
        {"no cgroup2 mount", "0::/x\n", "22 1 0:21 / /proc rw,nosuid - proc proc rw\n", std::nullopt},
        {"unreadable files", "", "", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(FindCgroup(row.ProcCgroup, row.MountInfo), row.Place);
    }
}

// A group tree on disk: every level's cpu.max limits the group, the tightest
// wherever it lies.
TEST(AvailableCores, TightestQuotaOfTheGroupAndItsParents) {
    namespace fs = std::filesystem;
    // One tree per process: other builds' runs of this test may share the folder.
    const fs::path mount = fs::path(testing::TempDir()) / ("rotavix-cgroup-test-" + std::to_string(::getpid()));
    fs::remove_all(mount);
    fs::create_directories(mount / "outer/inner/leaf");
    const std::string root = mount.string();
    const struct {
        const char* Outer;
        const char* Inner;
        const char* Leaf;
        const char* Group;
        unsigned Cores;
    } rows[] = {
        {"100000 100000\n", "max 100000\n",    "300000 100000\n", "/outer/inner/leaf", 1},  // a parent of 1 over a leaf of 3
        {"300000 100000\n", "100000 100000\n", "250000 100000\n", "/outer/inner/leaf", 1},  // the middle one
        {"300000 100000\n", "max 100000\n",    "150000 100000\n", "/outer/inner/leaf", 2},  // the leaf's own
        {"300000 100000\n", "max 100000\n",    "max 100000\n",    "/outer/inner/leaf", 3},  // from the grandparent
        {"300000 100000\n", "100000 100000\n", "max 100000\n",    "/outer",            3},  // none from below
        {"300000 100000\n", "max 100000\n",    "max 100000\n",    "",                  0},  // the root has no cpu.max
        {"300000 100000\n", "max 100000\n",    "max 100000\n",    "/missing",          0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Group) + ": " + row.Outer + row.Inner + row.Leaf);
        std::ofstream(mount / "outer/cpu.max") << row.Outer;
        std::ofstream(mount / "outer/inner/cpu.max") << row.Inner;
        std::ofstream(mount / "outer/inner/leaf/cpu.max") << row.Leaf;
        EXPECT_EQ(CgroupQuotaCores({root, row.Group}), row.Cores);
    }
    fs::remove_all(mount);
}

// taskset -c 0 leaves one core, whatever the machine has.
TEST(AvailableCores, FollowsTheAffinityMask) {
    const test::TCoreLimit limit(1);
    EXPECT_EQ(AvailableCores(), 1u);
}

// The default number of jobs and library threads: one per core, at most 256.
TEST(AvailableCores, WorkerThreadsCapped) {
    const struct {
        unsigned Wanted, Threads;
    } rows[] = {
        {300, 256}, {257, 256}, {256, 256}, {15, 15}, {1, 1}, {0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Wanted);
        EXPECT_EQ(WorkerThreads(row.Wanted), row.Threads);
    }
}

}  // namespace
}  // namespace rotavix::internal
