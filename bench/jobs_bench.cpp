// Whole-stream throughput of rotavix-convert's converter with 1, 2, 4 and 8
// jobs: 1,000,000 angle lines from a file to a file, as the program runs them.
// items_per_second is lines per second (wall clock).

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "cli/stream_converter.h"

namespace {

using rotavix::internal::TDirection;
using rotavix::internal::TStreamOptions;

constexpr int LineCount = 1'000'000;

// A file of pose-log lines: three angles with three decimals each.
int AngleFile() {
    static const int fd = [] {
        std::mt19937_64 random(6);
        std::uniform_real_distribution<double> turn(-180, 180), tilt(-90, 90);
        std::string text;
        char line[96];
        for (int i = 0; i < LineCount; ++i) {
            const int n = std::snprintf(line, sizeof line, "%.3f\t%.3f\t%.3f\n", turn(random), tilt(random), turn(random));
            text.append(line, static_cast<std::size_t>(n));
        }
        const int file = ::memfd_create("angles", MFD_CLOEXEC);
        if (::write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
        return file;
    }();
    return fd;
}

void StreamJobs(benchmark::State& state) {
    const int in = AngleFile();
    const int out = ::memfd_create("quaternions", MFD_CLOEXEC);
    TStreamOptions options;
    options.Direction = TDirection::ToQuaternion;
    options.Jobs = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ::lseek(in, 0, SEEK_SET);
        ::lseek(out, 0, SEEK_SET);
        if (::ftruncate(out, 0) != 0) std::abort();
        state.ResumeTiming();
        const std::string failure = rotavix::internal::ConvertStream(in, out, options);
        if (!failure.empty()) state.SkipWithError(failure.c_str());
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
    ::close(out);
}
BENCHMARK(StreamJobs)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
