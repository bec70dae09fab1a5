// One core: TSoftExtended's operations beside the x87 unit's, as throughput
// (independent operations on an array of operands) and as latency (each
// result the next one's operand). The operands are full 64-bit significands
// between 1/4 and 4, the square roots' radicands doubles (as the conversions
// pass them). Compare ratios within one run.

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <type_traits>
#include <vector>

#include "extended/soft_extended.h"

namespace {

using rotavix::internal::TExtendedBits;
using rotavix::internal::TSoftExtended;

constexpr std::size_t Count = 4096;

std::vector<TExtendedBits> Operands() {
    std::mt19937_64 random(11);
    std::vector<TExtendedBits> v(Count);
    for (TExtendedBits& x : v) {
        const auto exponent = static_cast<std::uint16_t>(TExtendedBits::Bias - 2 + random() % 4);
        x = {random() | std::uint64_t{1} << 63, exponent};
    }
    return v;
}

std::vector<double> Radicands() {
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> radicand(0x1p-24, 4.0);
    std::vector<double> v(Count);
    for (double& x : v) x = radicand(random);
    return v;
}

std::vector<float> Floats() {
    std::mt19937_64 random(13);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> v(Count);
    for (float& x : v) x = value(random);
    return v;
}

TSoftExtended Soft(TExtendedBits x) { return TSoftExtended::FromBits(x); }
TSoftExtended Soft(double x) { return TSoftExtended(x); }

#if defined(__x86_64__)
long double Hard(TExtendedBits x) {
    long double v = 0;
    std::memcpy(&v, &x.Significand, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &x.SignExponent, 2);
    return v;
}
long double Hard(double x) { return x; }
long double sqrt(long double x) { return __builtin_sqrtl(x); }
#endif

// Throughput: op(a[i], b[i]) for consecutive i, results unused but kept.
template <class TValue, class TSource, class TOperation>
void Throughput(benchmark::State& state, TSource source, TOperation operation) {
    const auto raw = source();
    std::vector<TValue> a, b;
    for (std::size_t i = 0; i < Count; ++i) {
        if constexpr (std::is_same_v<TValue, TSoftExtended>) {
            a.push_back(Soft(raw[i]));
            b.push_back(Soft(raw[(i * 7 + 1) % Count]));
        } else {
            a.push_back(Hard(raw[i]));
            b.push_back(Hard(raw[(i * 7 + 1) % Count]));
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        auto r = operation(a[i], b[i]);
        benchmark::DoNotOptimize(r);
        i = (i + 1) % Count;
    }
    state.SetItemsProcessed(state.iterations());
}

// Latency: x = step(x, a[i], c[i]), c[i] the nearest value to 1 / a[i], each
// step's operations dependent on the last result.
template <class TValue, class TStep>
void Latency(benchmark::State& state, TStep step) {
    const auto raw = Operands();
    std::vector<TValue> a, c;
    for (const TExtendedBits& x : raw) {
        if constexpr (std::is_same_v<TValue, TSoftExtended>) a.push_back(Soft(x));
        else a.push_back(Hard(x));
        c.push_back(TValue(1.0f) / a.back());
    }
    TValue x = a[0];
    std::size_t i = 0;
    for (auto _ : state) {
        x = step(x, a[i], c[i]);
        i = (i + 1) % Count;
    }
    benchmark::DoNotOptimize(x);
    state.SetItemsProcessed(state.iterations());
}

#define ROTAVIX_BOTH(NAME, BODY)                                                      \
    void BM_Soft##NAME(benchmark::State& state) { BODY(TSoftExtended) }              \
    BENCHMARK(BM_Soft##NAME);                                                         \
    ROTAVIX_X87(NAME, BODY)

#if defined(__x86_64__)
#define ROTAVIX_X87(NAME, BODY)                                                       \
    void BM_X87##NAME(benchmark::State& state) { BODY(long double) }                 \
    BENCHMARK(BM_X87##NAME);
#else
#define ROTAVIX_X87(NAME, BODY)
#endif

#define ADD(T) Throughput<T>(state, Operands, [](T a, T b) { return a + b; });
#define SUB(T) Throughput<T>(state, Operands, [](T a, T b) { return a - b; });
#define MUL(T) Throughput<T>(state, Operands, [](T a, T b) { return a * b; });
#define DIV(T) Throughput<T>(state, Operands, [](T a, T b) { return a / b; });
#define SQRT(T) Throughput<T>(state, Operands, [](T a, T) { return sqrt(a); });
#define SQRT_DOUBLE(T) Throughput<T>(state, Radicands, [](T a, T) { return sqrt(a); });
#define LESS(T) Throughput<T>(state, Operands, [](T a, T b) { return a < b; });
#define TO_FLOAT(T) Throughput<T>(state, Operands, [](T a, T) { return static_cast<float>(a); });
// Two dependent products, two sums, one quotient, a product and a root a step.
#define MUL_CHAIN(T) Latency<T>(state, [](T x, T a, T c) { return x * a * c; });
#define ADD_CHAIN(T) Latency<T>(state, [](T x, T a, T) { return x + a - a; });
#define DIV_CHAIN(T) Latency<T>(state, [](T x, T a, T) { return a / x; });
#define SQRT_CHAIN(T) Latency<T>(state, [](T x, T a, T) { return sqrt(x * a); });

ROTAVIX_BOTH(Add, ADD)
ROTAVIX_BOTH(Sub, SUB)
ROTAVIX_BOTH(Mul, MUL)
ROTAVIX_BOTH(Div, DIV)
ROTAVIX_BOTH(Sqrt, SQRT)
ROTAVIX_BOTH(SqrtOfDouble, SQRT_DOUBLE)
ROTAVIX_BOTH(Less, LESS)
ROTAVIX_BOTH(ToFloat, TO_FLOAT)
ROTAVIX_BOTH(MulChain, MUL_CHAIN)
ROTAVIX_BOTH(AddChain, ADD_CHAIN)
ROTAVIX_BOTH(DivChain, DIV_CHAIN)
ROTAVIX_BOTH(SqrtChain, SQRT_CHAIN)

// Widening from float, as the conversions read each stored field.
template <class TValue>
void Widen(benchmark::State& state) {
    const std::vector<float> v = Floats();
    std::size_t i = 0;
    for (auto _ : state) {
        TValue x = v[i];
        benchmark::DoNotOptimize(x);
        i = (i + 1) % Count;
    }
    state.SetItemsProcessed(state.iterations());
}
#define WIDEN(T) Widen<T>(state);
ROTAVIX_BOTH(WidenFloat, WIDEN)

}  // namespace
