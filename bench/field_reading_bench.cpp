// Field reading throughput: texts as the window and the converter see them
// (three or five decimals), and 40-digit texts that take the long path.
// items_per_second is fields per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fieldtext/field_text.h"

namespace {

std::vector<std::string> FieldTexts(const char* format, double range, std::size_t count) {
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> value(-range, range);
    std::vector<std::string> texts;
    char text[96];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, format, value(random));
        texts.emplace_back(text);
    }
    return texts;
}

void Read(benchmark::State& state, const std::vector<std::string>& texts) {
    rotavix::internal::TFieldText buffer;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rotavix::internal::ReadFieldNumber(texts[i], buffer));
        if (++i == texts.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_ReadAngleField(benchmark::State& state) {
    static const auto texts = FieldTexts("%.3f", 180, 1 << 16);
    Read(state, texts);
}
void BM_ReadQuaternionField(benchmark::State& state) {
    static const auto texts = FieldTexts("%.5f", 1, 1 << 16);
    Read(state, texts);
}
void BM_ReadFortyDigitField(benchmark::State& state) {
    static const auto texts = FieldTexts("%.40f", 1, 1 << 16);
    Read(state, texts);
}

}  // namespace

BENCHMARK(BM_ReadAngleField);
BENCHMARK(BM_ReadQuaternionField);
BENCHMARK(BM_ReadFortyDigitField);
