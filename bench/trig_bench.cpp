// One core: the software sine-and-cosine and arctangent beside the x87
// unit's FSINCOS and FPATAN, on the arguments the conversions pass (float
// radians of angles up to a full turn, quotients of matrix cofactors).
// items_per_second is calls per second; compare ratios within one run.
// The arctangent runs on random quotients of every size (BM_*Atan) and on
// those of to-euler (BM_*AtanOfRatios).

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "extended/soft_trig.h"

namespace {

using rotavix::internal::TExtendedBits;

std::vector<double> Radians() {
    std::mt19937_64 random(2);
    std::uniform_real_distribution<float> angle(-6.3f, 6.3f);
    std::vector<double> x(4096);
    for (double& v : x) v = angle(random);
    return x;
}

// |t| from 2^-20 to 2^20 with full 64-bit significands.
std::vector<TExtendedBits> Quotients() {
    std::mt19937_64 random(3);
    std::vector<TExtendedBits> t(4096);
    for (TExtendedBits& v : t) {
        const auto exponent = static_cast<std::uint16_t>(TExtendedBits::Bias - 20 + random() % 41);
        const auto sign = static_cast<std::uint16_t>(random() & TExtendedBits::SignMask);
        v = {random() | std::uint64_t{1} << 63, static_cast<std::uint16_t>(exponent | sign)};
    }
    return t;
}

// y / x for y, x uniform in [-1, 1], as the quotients of to-euler (mostly
// 2^-8 <= |t| < 2^8): the double quotient's sign, exponent and 53 bits, and
// 11 more random bits.
std::vector<TExtendedBits> Ratios() {
    std::mt19937_64 random(4);
    std::uniform_real_distribution<double> side(-1.0, 1.0);
    std::vector<TExtendedBits> t(4096);
    for (TExtendedBits& v : t) {
        const auto bits = std::bit_cast<std::uint64_t>(side(random) / side(random));
        const auto exponent = static_cast<std::uint16_t>(((bits >> 52) & 0x7ff) - 1023 + TExtendedBits::Bias);
        v = {std::uint64_t{1} << 63 | (bits & ((std::uint64_t{1} << 52) - 1)) << 11 | (random() & 0x7ff),
             static_cast<std::uint16_t>(exponent | (bits >> 63 ? TExtendedBits::SignMask : 0))};
    }
    return t;
}

template <class TArgument, class TCall>
void Run(benchmark::State& state, const std::vector<TArgument>& arguments, TCall call) {
    std::size_t i = 0;
    for (auto _ : state) {
        call(arguments[i]);
        i = (i + 1) % arguments.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SoftSinCos(benchmark::State& state) {
    Run(state, Radians(), [](double x) {
        TExtendedBits sine, cosine;
        rotavix::internal::SoftSinCos(x, sine, cosine);
        benchmark::DoNotOptimize(sine);
        benchmark::DoNotOptimize(cosine);
    });
}
BENCHMARK(BM_SoftSinCos);

void SoftAtan(TExtendedBits t) { benchmark::DoNotOptimize(rotavix::internal::SoftAtan(t)); }

void BM_SoftAtan(benchmark::State& state) { Run(state, Quotients(), SoftAtan); }
BENCHMARK(BM_SoftAtan);

void BM_SoftAtanOfRatios(benchmark::State& state) { Run(state, Ratios(), SoftAtan); }
BENCHMARK(BM_SoftAtanOfRatios);

#if defined(__x86_64__)

void BM_X87SinCos(benchmark::State& state) {
    Run(state, Radians(), [](double x) {
        long double sine, cosine;
        asm("fsincos" : "=t"(cosine), "=u"(sine) : "0"(static_cast<long double>(x)));
        benchmark::DoNotOptimize(sine);
        benchmark::DoNotOptimize(cosine);
    });
}
BENCHMARK(BM_X87SinCos);

void X87Atan(TExtendedBits t) {
    long double v = 0, result;
    __builtin_memcpy(&v, &t.Significand, 8);
    __builtin_memcpy(reinterpret_cast<char*>(&v) + 8, &t.SignExponent, 2);
    asm("fpatan" : "=t"(result) : "0"(1.0L), "u"(v) : "st(1)");
    benchmark::DoNotOptimize(result);
}

void BM_X87Atan(benchmark::State& state) { Run(state, Quotients(), X87Atan); }
BENCHMARK(BM_X87Atan);

void BM_X87AtanOfRatios(benchmark::State& state) { Run(state, Ratios(), X87Atan); }
BENCHMARK(BM_X87AtanOfRatios);

#endif

}  // namespace
