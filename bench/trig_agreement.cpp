// How the x87 unit's FSIN, FCOS and FPATAN, their correctly rounded values
// and the software functions agree. Prints Markdown tables; not a timed test.
//
//   rotavix-trig-agreement [--threads N] [--sample N] [--atan-sample N] [bands] [atan] [every-float]
//
// bands        random floats, uniform in value, per magnitude band: FSIN and
//              FCOS against the correctly rounded result after the pi66
//              reduction and after the true pi (MPFR), and the software
//              functions against the pi66 one (--sample per band, 10^6)
// atan         FPATAN and SoftAtan against MPFR on 10 x --sample arguments, then
//              SoftAtan against FPATAN on --atan-sample (2^30) arguments
// every-float  SoftSin and SoftCos against FSIN and FCOS for every float of
//              magnitude below 2^53, both signs; every differing result is
//              checked against MPFR
//
// Without a section name all three run. --threads is 4 unless given.

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/trig_reference.h"
#include "extended/soft_trig.h"

namespace {

using namespace rotavix::internal;
using namespace rotavix::internal::bench;
using u64 = std::uint64_t;

// Results of one source against another: equal, one last bit apart, further.
struct TAgreement {
    u64 Count = 0, Same = 0, OneUlp = 0, More = 0, MaxUlp = 0;

    void Add(TExtendedBits a, TExtendedBits b) {
        ++Count;
        if (a == b) {
            ++Same;
            return;
        }
        const u64 d = UlpDistance(a, b);
        ++(d == 1 ? OneUlp : More);
        if (d > MaxUlp) MaxUlp = d;
    }
    TAgreement& operator+=(const TAgreement& o) {
        Count += o.Count, Same += o.Same, OneUlp += o.OneUlp, More += o.More;
        if (o.MaxUlp > MaxUlp) MaxUlp = o.MaxUlp;
        return *this;
    }
    double Rate() const { return Count ? 100.0 * static_cast<double>(Same) / static_cast<double>(Count) : 0; }
};

// Runs work(chunk, stats) for chunk = 0..chunks-1 on the given threads, each
// with its own stats, and returns their sum. Chunks carry their own random
// seeds, so the figures do not depend on the thread count.
template <class TStats, class TWork>
TStats ForChunks(u64 chunks, int threads, TWork work) {
    std::atomic<u64> next{0};
    std::vector<TStats> partial(static_cast<std::size_t>(threads));
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&, i] {
            for (u64 c; (c = next.fetch_add(1)) < chunks;) work(c, partial[static_cast<std::size_t>(i)]);
        });
    for (std::thread& t : pool) t.join();
    TStats sum;
    for (const TStats& p : partial) sum += p;
    return sum;
}

constexpr u64 ChunkSize = 1 << 14;

u64 ChunksFor(u64 sample) { return (sample + ChunkSize - 1) / ChunkSize; }

u64 ChunkLength(u64 chunk, u64 sample) { return std::min(ChunkSize, sample - chunk * ChunkSize); }

struct TBand {
    const char* Name;
    double Low, High;
};

const TBand Bands[] = {
    {"[0, 2pi)", 0, 2 * M_PI},  {"[2pi, 10^3)", 2 * M_PI, 1e3}, {"[10^3, 10^6)", 1e3, 1e6},
    {"[10^6, 10^9)", 1e6, 1e9}, {"[10^9, 10^13)", 1e9, 1e13},   {"[10^13, 2^53)", 1e13, 0x1p53},
};

struct TBandStats {
    TAgreement SinPi66, CosPi66, SinTrue, CosTrue, Soft;
    TBandStats& operator+=(const TBandStats& o) {
        SinPi66 += o.SinPi66, CosPi66 += o.CosPi66, SinTrue += o.SinTrue, CosTrue += o.CosTrue, Soft += o.Soft;
        return *this;
    }
};

// A float drawn uniformly in value from [low, high), either sign.
double RandomFloat(std::mt19937_64& random, const TBand& band) {
    std::uniform_real_distribution<double> value(band.Low, band.High);
    for (;;) {
        const float f = static_cast<float>(value(random));
        if (f >= band.Low && f < band.High) return random() & 1 ? -f : f;
    }
}

void RunBands(u64 sample, int threads) {
    std::printf("## FSIN and FCOS against the correctly rounded result (%llu floats per band, uniform in value)\n\n",
                static_cast<unsigned long long>(sample));
    std::printf("| |x| | FSIN = pi66 | FCOS = pi66 | FSIN = true pi | FCOS = true pi | soft = pi66 |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (std::size_t b = 0; b < std::size(Bands); ++b) {
        const TBand& band = Bands[b];
        const TBandStats s = ForChunks<TBandStats>(ChunksFor(sample), threads, [&](u64 chunk, TBandStats& st) {
            thread_local TReference reference;
            std::mt19937_64 random((b + 1) << 40 | chunk);
            for (u64 i = ChunkLength(chunk, sample); i-- > 0;) {
                const double x = RandomFloat(random, band);
                const TExtendedBits sinPi66 = reference.SinPi66(x), cosPi66 = reference.CosPi66(x);
                st.SinPi66.Add(X87Sin(x), sinPi66);
                st.CosPi66.Add(X87Cos(x), cosPi66);
                st.SinTrue.Add(X87Sin(x), reference.Sin(x));
                st.CosTrue.Add(X87Cos(x), reference.Cos(x));
                TExtendedBits sine, cosine;
                SoftSinCos(x, sine, cosine);
                st.Soft.Add(sine, sinPi66);
                st.Soft.Add(cosine, cosPi66);
            }
        });
        std::printf("| %s | %.2f%% | %.2f%% | %.2f%% | %.2f%% | %.4f%% (%llu differ) |\n", band.Name,
                    s.SinPi66.Rate(), s.CosPi66.Rate(), s.SinTrue.Rate(), s.CosTrue.Rate(), s.Soft.Rate(),
                    static_cast<unsigned long long>(s.Soft.Count - s.Soft.Same));
        std::fflush(stdout);
    }
    std::printf("\n");
}

// t with a random 64-bit significand and a binary exponent uniform in [-64, 64], either sign.
TExtendedBits RandomAtanArgument(std::mt19937_64& random) {
    const u64 bits = random();
    const int exponent = static_cast<int>(bits % 129) - 64;
    return {random() | u64{1} << 63,
            static_cast<std::uint16_t>((TExtendedBits::Bias + exponent) | ((bits & (1 << 8)) ? 0x8000 : 0))};
}

struct TAtanStats {
    TAgreement X87, Soft;
    TAtanStats& operator+=(const TAtanStats& o) {
        X87 += o.X87, Soft += o.Soft;
        return *this;
    }
};

void PrintAgreement(const char* name, const TAgreement& a) {
    std::printf("| %s | %llu | %.4f%% | %llu | %llu | %llu |\n", name, static_cast<unsigned long long>(a.Count),
                a.Rate(), static_cast<unsigned long long>(a.OneUlp), static_cast<unsigned long long>(a.More),
                static_cast<unsigned long long>(a.MaxUlp));
}

void PrintAgreementHeader() {
    std::printf("| comparison | arguments | equal | 1 ulp apart | further | largest (ulp) |\n");
    std::printf("|---|---|---|---|---|---|\n");
}

void RunAtan(u64 sample, u64 largeSample, int threads) {
    std::printf("## atan (FPATAN of t and 1), t = random 64-bit significand times 2^[-64, 64]\n\n");
    PrintAgreementHeader();
    const TAtanStats exact = ForChunks<TAtanStats>(ChunksFor(sample), threads, [&](u64 chunk, TAtanStats& st) {
        thread_local TReference reference;
        std::mt19937_64 random(u64{100} << 40 | chunk);
        for (u64 i = ChunkLength(chunk, sample); i-- > 0;) {
            const TExtendedBits t = RandomAtanArgument(random);
            const TExtendedBits correct = reference.Atan(t);
            st.X87.Add(X87Atan(t), correct);
            st.Soft.Add(SoftAtan(t), correct);
        }
    });
    PrintAgreement("FPATAN vs correctly rounded", exact.X87);
    PrintAgreement("SoftAtan vs correctly rounded", exact.Soft);
    const TAgreement large = ForChunks<TAgreement>(ChunksFor(largeSample), threads, [&](u64 chunk, TAgreement& st) {
        std::mt19937_64 random(u64{101} << 40 | chunk);
        for (u64 i = ChunkLength(chunk, largeSample); i-- > 0;) {
            const TExtendedBits t = RandomAtanArgument(random);
            st.Add(SoftAtan(t), X87Atan(t));
        }
    });
    PrintAgreement("SoftAtan vs FPATAN", large);
    std::printf("\n");
}

struct TEveryFloatStats {
    TAgreement Sin, Cos;
    u64 Differing = 0, SoftCorrect = 0;  // differing results, and those where the soft one is correctly rounded
    TEveryFloatStats& operator+=(const TEveryFloatStats& o) {
        Sin += o.Sin, Cos += o.Cos, Differing += o.Differing, SoftCorrect += o.SoftCorrect;
        return *this;
    }
};

void RunEveryFloat(int threads) {
    constexpr std::uint32_t Limit = 0x5a000000;  // the float 2^53
    constexpr u64 PerChunk = 1 << 20;
    constexpr u64 Chunks = 2 * (Limit / PerChunk);  // both signs
    const auto start = std::chrono::steady_clock::now();
    const TEveryFloatStats s = ForChunks<TEveryFloatStats>(Chunks, threads, [&](u64 chunk, TEveryFloatStats& st) {
        thread_local TReference reference;
        const std::uint32_t sign = chunk % 2 ? 0x80000000u : 0;
        const std::uint32_t first = static_cast<std::uint32_t>(chunk / 2 * PerChunk);
        for (std::uint32_t m = first; m < first + PerChunk; ++m) {
            const double x = std::bit_cast<float>(m | sign);
            TExtendedBits sine, cosine;
            SoftSinCos(x, sine, cosine);
            const TExtendedBits x87Sine = X87Sin(x), x87Cosine = X87Cos(x);
            st.Sin.Add(sine, x87Sine);
            st.Cos.Add(cosine, x87Cosine);
            if (!(sine == x87Sine)) ++st.Differing, st.SoftCorrect += sine == reference.SinPi66(x);
            if (!(cosine == x87Cosine)) ++st.Differing, st.SoftCorrect += cosine == reference.CosPi66(x);
        }
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("## SoftSin and SoftCos against FSIN and FCOS, every float of magnitude below 2^53\n\n");
    PrintAgreementHeader();
    PrintAgreement("SoftSin vs FSIN", s.Sin);
    PrintAgreement("SoftCos vs FCOS", s.Cos);
    std::printf("\nOf the %llu differing results, %llu soft ones are the correctly rounded value "
                "(pi66 reduction, MPFR). %.0f s on %d threads.\n\n",
                static_cast<unsigned long long>(s.Differing), static_cast<unsigned long long>(s.SoftCorrect),
                seconds, threads);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: rotavix-trig-agreement [--threads N] [--sample N] [--atan-sample N] "
                 "[bands] [atan] [every-float]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int threads = 4;
    u64 sample = 1'000'000, atanSample = u64{1} << 30;
    bool bands = false, atan = false, everyFloat = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--threads" && hasValue) threads = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--sample" && hasValue) sample = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--atan-sample" && hasValue) atanSample = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "bands") bands = true;
        else if (arg == "atan") atan = true;
        else if (arg == "every-float") everyFloat = true;
        else return Usage();
    }
    if (!bands && !atan && !everyFloat) bands = atan = everyFloat = true;
    if (bands) RunBands(sample, threads);
    if (atan) RunAtan(10 * sample, atanSample, threads);
    if (everyFloat) RunEveryFloat(threads);
    std::printf("Second passes of the software functions: %llu\n",
                static_cast<unsigned long long>(SoftTrigWidePasses()));
    return 0;
}
