// Single-core conversion throughput as rotavix-convert runs it, blocks of
// lines in, blocks out, and the parts of a line: reading one field text,
// writing one, and each conversion from texts to texts as the window runs it.
// items_per_second is lines (or texts) per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/math_error_report.h"
#include "cli/line_converter.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/quaternion_to_euler.h"

namespace {

using rotavix::internal::TDirection;
using rotavix::internal::TLineConverter;

constexpr std::size_t LineCount = 1 << 16;
constexpr std::size_t BlockLines = 1024;

// Angle lines with three decimals, as a log of poses would print them.
std::vector<std::string> AngleLines() {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> turn(-180, 180), tilt(-90, 90);
    std::vector<std::string> lines;
    char text[96];
    for (std::size_t i = 0; i < LineCount; ++i) {
        std::snprintf(text, sizeof text, "%.3f\t%.3f\t%.3f", turn(random), tilt(random), turn(random));
        lines.emplace_back(text);
    }
    return lines;
}

const std::vector<std::string>& Angles() {
    static const auto lines = AngleLines();
    return lines;
}

// The quaternion texts that the angle lines convert to.
const std::vector<std::string>& Quaternions() {
    static const auto lines = [] {
        TLineConverter converter(TDirection::ToQuaternion);
        std::vector<std::string> quaternions;
        for (const auto& line : Angles()) converter.ConvertLine(line, quaternions.emplace_back());
        return quaternions;
    }();
    return lines;
}

// The lines in blocks of BlockLines, each line with its '\n'.
std::vector<std::string> Blocks(const std::vector<std::string>& lines) {
    std::vector<std::string> blocks(lines.size() / BlockLines);
    for (std::size_t i = 0; i < lines.size(); ++i) (blocks[i / BlockLines] += lines[i]) += '\n';
    return blocks;
}

// The TAB-separated texts of each line.
template <std::size_t N>
std::vector<std::array<std::string, N>> Fields(const std::vector<std::string>& lines) {
    std::vector<std::array<std::string, N>> fields;
    for (const auto& line : lines) {
        std::array<std::string, N>& texts = fields.emplace_back();
        std::size_t start = 0;
        for (std::string& text : texts) {
            const std::size_t tab = std::min(line.find('\t', start), line.size());
            text = line.substr(start, tab - start);
            start = tab + 1;
        }
    }
    return fields;
}

// Runs convert on one item per iteration, round the items; each item counts
// as perItem.
template <class TItems, class TConvert>
void RoundTheItems(benchmark::State& state, const TItems& items, TConvert convert, std::size_t perItem = 1) {
    std::size_t i = 0;
    for (auto _ : state) {
        convert(items[i]);
        if (++i == items.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * perItem));
}

void ConvertBlocks(benchmark::State& state, TDirection direction, const std::vector<std::string>& lines) {
    const auto blocks = Blocks(lines);
    TLineConverter converter(direction);
    std::string out;
    RoundTheItems(state, blocks, [&](const std::string& block) {
        out.clear();
        converter.ConvertLines(block, out);
        benchmark::DoNotOptimize(out.data());
    }, BlockLines);
}

void BM_ToQuaternion(benchmark::State& state) { ConvertBlocks(state, TDirection::ToQuaternion, Angles()); }
void BM_ToEuler(benchmark::State& state) { ConvertBlocks(state, TDirection::ToEuler, Quaternions()); }

void BM_ReadFieldNumber(benchmark::State& state) {
    rotavix::internal::TFieldText buffer;
    RoundTheItems(state, Fields<3>(Angles()), [&](const std::array<std::string, 3>& texts) {
        for (const std::string& text : texts) benchmark::DoNotOptimize(rotavix::internal::ReadFieldNumber(text, buffer));
    }, 3);
}

void BM_WriteFieldNumber(benchmark::State& state) {
    std::vector<float> values;
    for (const auto& texts : Fields<4>(Quaternions()))
        for (const std::string& text : texts) values.push_back(static_cast<float>(std::stod(text)));
    rotavix::internal::TFieldText buffer;
    RoundTheItems(state, values, [&](float value) {
        benchmark::DoNotOptimize(rotavix::internal::WriteFieldNumber(value, buffer, rotavix::internal::QuatFormat).data());
    });
}

// A few random lines report a negative radicand (and then convert back with a
// fault): the reports are dropped, the faults caught, as the converter does.
void DropReport(void*, std::string_view) {}

auto KeepText = [](std::string_view text) { benchmark::DoNotOptimize(text.data()); };

void BM_EulerToQuaternion(benchmark::State& state) {
    rotavix::internal::TScopedMathErrorHook hook({&DropReport, nullptr});
    rotavix::internal::TConversion conversion;
    RoundTheItems(state, Fields<3>(Angles()), [&](const std::array<std::string, 3>& texts) {
        rotavix::internal::EulerToQuaternion(conversion, {texts[0], texts[1], texts[2]}, KeepText);
    });
}

void BM_QuaternionToEuler(benchmark::State& state) {
    rotavix::internal::TScopedMathErrorHook hook({&DropReport, nullptr});
    rotavix::internal::TConversion conversion;
    RoundTheItems(state, Fields<4>(Quaternions()), [&](const std::array<std::string, 4>& texts) {
        try {
            rotavix::internal::QuaternionToEuler(conversion, {texts[0], texts[1], texts[2], texts[3]}, [](rotavix::internal::TVerdict) {},
                                       KeepText);
        } catch (const rotavix::internal::EInvalidOp&) {
        }
    });
}

}  // namespace

BENCHMARK(BM_ToQuaternion);
BENCHMARK(BM_ToEuler);
BENCHMARK(BM_EulerToQuaternion);
BENCHMARK(BM_QuaternionToEuler);
BENCHMARK(BM_ReadFieldNumber);
BENCHMARK(BM_WriteFieldNumber);
