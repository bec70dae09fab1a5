// Single-core conversion throughput, line in, line out, as rotavix-convert
// runs it. items_per_second is lines per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cli/line_converter.h"

namespace {

using rotavix::cli::TDirection;
using rotavix::cli::TLineConverter;

// Angle lines with three decimals, as a log of poses would print them.
std::vector<std::string> AngleLines(std::size_t count) {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> turn(-180, 180), tilt(-90, 90);
    std::vector<std::string> lines;
    char text[96];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "%.3f\t%.3f\t%.3f", turn(random), tilt(random), turn(random));
        lines.emplace_back(text);
    }
    return lines;
}

// The quaternion texts that the angle lines convert to.
std::vector<std::string> QuaternionLines(const std::vector<std::string>& angles) {
    TLineConverter converter(TDirection::ToQuaternion);
    std::vector<std::string> lines;
    for (const auto& line : angles) {
        std::string out;
        converter.ConvertLine(line, out);
        lines.push_back(std::move(out));
    }
    return lines;
}

void Convert(benchmark::State& state, TDirection direction, const std::vector<std::string>& lines) {
    TLineConverter converter(direction);
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        converter.ConvertLine(lines[i], out);
        benchmark::DoNotOptimize(out.data());
        if (++i == lines.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

const std::vector<std::string>& Angles() {
    static const auto lines = AngleLines(1 << 16);
    return lines;
}

void BM_ToQuaternion(benchmark::State& state) { Convert(state, TDirection::ToQuaternion, Angles()); }
void BM_ToEuler(benchmark::State& state) {
    static const auto lines = QuaternionLines(Angles());
    Convert(state, TDirection::ToEuler, lines);
}

}  // namespace

BENCHMARK(BM_ToQuaternion);
BENCHMARK(BM_ToEuler);
