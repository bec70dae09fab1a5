/*
 * Takes the number of processors the process may be scheduled on and lowers it to the CPU quota
 * where one applies. On Linux, AvailableCores reads two /proc texts and passes them to FindCgroup,
 * which works on text alone; the place it returns goes to CgroupQuotaCores, which reads cpu.max at
 * each level and has QuotaCores parse it. A file that cannot be read becomes empty text, which
 * counts as no limit, so a failure on this path leaves the affinity count standing.
 */
#include "base/available_cores.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>

#include <bit>
#elif !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace rotavix::internal {
namespace {

// The whole text of a small file, empty when it cannot be read.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// True only when the whole text is a number: "", "-1" and "100000x" fail. After a failure value
// may still have been overwritten.
bool ParseCount(std::string_view text, std::uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The parts are views into text and must not outlive its characters. Adjacent separators give an
// empty part, and empty text gives one empty part, so the result is never empty.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

// Mount points in mountinfo write a space, TAB, newline and backslash as \ooo.
std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash without three octal digits after it is copied unchanged. "\040" gives 0 * 64
        // + 4 * 8 + 0 = 32, a space.
        if (text[i] == '\\' && text.size() - i >= 4) {
            const std::string_view digits = text.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
unsigned AffinityCores() {
#if defined(_WIN32)
    // The mask covers the process's processor group, at most 64 processors.
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0)
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
#elif !defined(__EMSCRIPTEN__)
    cpu_set_t set;
    // The call fails where the kernel's mask is larger than cpu_set_t; the count then comes from
    // the standard library below.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
#endif
    const unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the number is unknown.
    return count > 0 ? count : 1;
}
#endif

}  // namespace

unsigned QuotaCores(std::string_view cpuMax) {
    while (!cpuMax.empty() && cpuMax.back() == '\n') cpuMax.remove_suffix(1);
    const std::vector<std::string_view> fields = Split(cpuMax, ' ');
    std::uint64_t quota = 0, period = 0;
    if (fields.size() != 2 || !ParseCount(fields[0], quota) || !ParseCount(fields[1], period) || quota == 0 ||
        period == 0)
        return 0;  // "max": no limit
    // Adding the remainder's core separately cannot overflow, as quota + period - 1 could: 250000
    // / 100000 is 2, remainder 50000, so 3.
    const std::uint64_t cores = quota / period + (quota % period != 0 ? 1 : 0);
    // The cap keeps a huge quota from wrapping in the narrowing, perhaps to 0, which would mean no
    // limit.
    return static_cast<unsigned>(std::min<std::uint64_t>(cores, 1u << 20));
}

std::optional<TCgroupPlace> FindCgroup(std::string_view procCgroup, std::string_view mountInfo) {
    // The unified hierarchy's line is "0::<path>".
    std::optional<std::string_view> path;
    for (std::string_view line : Split(procCgroup, '\n'))
        if (line.substr(0, 3) == "0::") path = line.substr(3);
    if (!path || path->empty() || path->front() != '/') return std::nullopt;

    // "<id> <parent> <major:minor> <root> <mount point> <options> [optional...] - <type> <source> <options>"
    for (std::string_view line : Split(mountInfo, '\n')) {
        const std::vector<std::string_view> fields = Split(line, ' ');
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        // The number of optional fields varies, so the type is found from the dash. The size
        // checks come first because they make fields[3], fields[4] and dash[1] valid.
        if (dash - fields.begin() < 6 || fields.end() - dash < 2 || dash[1] != "cgroup2") continue;
        const std::string_view root = fields[3];
        std::string_view group = *path;
        // With root "/a", the path "/a/b" becomes "/b" and "/a" becomes ""; "/ab" is refused,
        // since its next character is not a slash.
        if (root != "/") {
            if (group.substr(0, root.size()) != root ||
                (group.size() > root.size() && group[root.size()] != '/'))
                return std::nullopt;  // the group is not visible below this mount
            group.remove_prefix(root.size());
        }
        if (group == "/") group = {};
        return TCgroupPlace{Unescape(fields[4]), std::string(group)};
    }
    return std::nullopt;
}

unsigned CgroupQuotaCores(const TCgroupPlace& place) {
    unsigned tightest = 0;
    std::string group = place.Group;
    for (;;) {
        const unsigned cores = QuotaCores(ReadText(place.Mount + group + "/cpu.max"));
        if (cores != 0 && (tightest == 0 || cores < tightest)) tightest = cores;
        if (group.empty()) return tightest;
        // Drops the last component: "/a/b", "/a", then "", the mount point itself. Group must be
        // empty or start with a slash; otherwise rfind finds none and resize throws.
        group.resize(group.rfind('/'));
    }
}

unsigned AvailableCores() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;  // WebAssembly without threads: everything runs on the calling thread
#else
    unsigned cores = AffinityCores();
#if defined(__linux__)
    if (const auto place = FindCgroup(ReadText("/proc/self/cgroup"), ReadText("/proc/self/mountinfo"))) {
        const unsigned quota = CgroupQuotaCores(*place);
        if (quota != 0) cores = std::min(cores, quota);
    }
#endif
    return cores;
#endif
}

unsigned WorkerThreads(unsigned wanted) { return std::clamp(wanted, 1u, MaxWorkers); }

}  // namespace rotavix::internal
