// The cgroup v2 CPU quota that caps the default number of jobs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/available_cores.h"

namespace rotavix {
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

// The mount's own root is cut from the group's path only at a whole path component: /docker/ab12
// leaves /app of /docker/ab12/app, but does not contain /docker/ab123. In the mount table \040 is
// an octal escape for a space.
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

// A group tree on disk: every level's cpu.max limits the group.
TEST(AvailableCores, TightestQuotaOfTheGroupAndItsParents) {
    namespace fs = std::filesystem;
    const fs::path mount = fs::path(testing::TempDir()) / "rotavix-cgroup-test";
    // A tree left by an interrupted run would add quotas of its own.
    fs::remove_all(mount);
    fs::create_directories(mount / "outer/inner/leaf");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next read.
    auto write = [&](const fs::path& group, const char* text) { std::ofstream(mount / group / "cpu.max") << text; };
    write("outer", "300000 100000\n");
    write("outer/inner", "max 100000\n");
    write("outer/inner/leaf", "max 100000\n");

    const std::string root = mount.string();
    EXPECT_EQ(CgroupQuotaCores({root, "/outer/inner/leaf"}), 3u);  // from the grandparent
    // 1.5 cores round up to 2, which is now tighter than the 3 of outer.
    write("outer/inner/leaf", "150000 100000\n");
    EXPECT_EQ(CgroupQuotaCores({root, "/outer/inner/leaf"}), 2u);
    EXPECT_EQ(CgroupQuotaCores({root, "/outer"}), 3u);
    EXPECT_EQ(CgroupQuotaCores({root, ""}), 0u);  // the root group has no cpu.max
    EXPECT_EQ(CgroupQuotaCores({root, "/missing"}), 0u);
    fs::remove_all(mount);
}

}  // namespace
}  // namespace rotavix
