// The software sine, cosine and arctangent: results at the hard places as
// hex bits, which hold on every CPU (each is the correctly rounded value,
// checked with MPFR), the rounding decision, the wider pass, and on x86-64 a
// sample compared with the x87 unit.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "extended_bits_print.h"
#include "extended/soft_trig.h"
#include "extended/soft_atan_taylor.h"
#include "extended/soft_extended.h"
#include "extended/soft_trig_kernels.h"

namespace rotavix::internal {
namespace {

constexpr TExtendedBits One = Ext(0x3fff, 0x8000000000000000);
constexpr TExtendedBits PositiveQuietNaN = Ext(0x7fff, 0xc000000000000000);
constexpr TExtendedBits DefaultNaN = Ext(0xffff, 0xc000000000000000);  // the x87 "real indefinite"

struct TSinCosRow {
    const char* name;
    double x;
    TExtendedBits sin, cos;
};

void ExpectSinCos(const TSinCosRow& row) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SoftSin(row.x), row.sin);
    EXPECT_EQ(SoftCos(row.x), row.cos);
    TExtendedBits sine, cosine;
    SoftSinCos(row.x, sine, cosine);
    EXPECT_EQ(sine, row.sin);
    EXPECT_EQ(cosine, row.cos);
}

TEST(SoftSinCos, HardPlaces) {
    const TSinCosRow rows[] = {
        {"+0",                          +0.0,                   Ext(0x0000, 0),                  One},
        {"-0",                          -0.0,                   Ext(0x8000, 0),                  One},
        {"2^-1074, the least double",   0x1p-1074,              Ext(0x3bcd, 0x8000000000000000), One},
        {"1",                           1.0,                    Ext(0x3ffe, 0xd76aa47848677021), Ext(0x3ffe, 0x8a51407da8345c92)},
        {"-0.5",                        -0.5,                   Ext(0xbffd, 0xf57743a2582f7f44), Ext(0x3ffe, 0xe0a94032dbea7cee)},
        {"float below pi66/4, k = 0",   0x1.921fb4p-1,          Ext(0x3ffe, 0xb504f2c1551ca2a3), Ext(0x3ffe, 0xb504f3a69e9fddca)},
        {"float above pi66/4, k = 1",   0x1.921fb6p-1,          Ext(0x3ffe, 0xb504f3765a0feebf), Ext(0x3ffe, 0xb504f2f199acc1f3)},
        {"double below pi66/4",         0x1.921fb54442d18p-1,   Ext(0x3ffe, 0xb504f333f9de62f5), Ext(0x3ffe, 0xb504f333f9de6614)},
        // r = x - pi66/2 lies next to -pi66/4; FCOS gives ...606b here.
        {"double above pi66/4",         0x1.921fb54442d19p-1,   Ext(0x3ffe, 0xb504f333f9de689d), Ext(0x3ffe, 0xb504f333f9de606c)},
        {"3, k = 2",                    3.0,                    Ext(0x3ffc, 0x9081c36db6aada79), Ext(0xbffe, 0xfd7025f42f2e9308)},
        // |r| = 2^-28.9, the float nearest a multiple of pi66/2 (true pi: cos bfe2:8a4ed7eb5c4c347b).
        {"float nearest k pi66/2",      0x1.47d0fep+34,         Ext(0x3ffe, 0xffffffffffffffda), Ext(0xbfe2, 0x8c41185b67fffff9)},
        // |r| = 2^-60.4 from 29 pi66/2: 66 bits cancel (true pi: cos bfc2:b6b0dac64ce2178a).
        {"double next to 29 pi66/2",    0x1.6c6cbc45dc8dep+5,   One,                             Ext(0xbfc2, 0xc800000000000000)},
        {"largest float below 2^53",    0x1.fffffep+52,         Ext(0x3ffe, 0xf9984ab2b397eb98), Ext(0x3ffc, 0xe3a0a0877677f386)},
        {"largest double below 2^53",   -0x1.fffffffffffffp+52, Ext(0x3ff8, 0xe4bc57200223c72e), Ext(0xbffe, 0xfff99ceb6c4f501e)},
    };
    for (const TSinCosRow& row : rows) ExpectSinCos(row);
}

// Angle lines (degrees, TAB-separated) whose printed quaternion depends on the
// reduction: the argument is the stored radian value of B. With pi66, as the
// x87 unit reduces, the lines print as noted; with the true pi (values in
// brackets) a radicand changes sign and the other line prints.
TEST(SoftSinCos, ReducesByPi66AsTheX87UnitDoes) {
    const TSinCosRow rows[] = {
        // +NAN and "sqrt: DOMAIN error" for Q3; true pi: 0.00000 (sin ...14f8, cos 3ff1:8e56cba36368199a)
        {"15\t388178208\t165",     0x1.9d832ep+22, Ext(0xbffe, 0xfffffff61b7314ed), Ext(0x3ff1, 0x8e56cba3b1f82a8b)},
        // 0.00000 for Q1; true pi: +NAN with a report (cos 3fef:d3c8955e3bb4c329)
        {"-156\t1766430\t336",     0x1.e1b814p+14, Ext(0xbffe, 0xfffffffea1977939), Ext(0x3fef, 0xd3c8955e3d22d8ef)},
        // +NAN and a report for Q3; true pi: 0.00000 (cos 3fec:98a80e0693657ed5)
        {"35\t10171350\t145",      0x1.5ab9c6p+17, Ext(0xbffe, 0xfffffffffd27c008), Ext(0x3fec, 0x98a80e06d5453ea6)},
        // 0.00000 for Q1; true pi: +NAN with a report (sin ...36c1, cos bfee:d8c098a6406f31e2)
        {"-138\t1006149888\t318",  0x1.0bf434p+24, Ext(0xbffe, 0xffffffffa43d36c6), Ext(0xbfee, 0xd8c0989fe35eb479)},
    };
    for (const TSinCosRow& row : rows) ExpectSinCos(row);
}

// Results within about 2^-120 of a rounding midpoint: 1 - x^2/2 or x - x^3/6
// is a midpoint exactly and only the next term decides; and from 2^-7 on,
// results within the node path's bound, 2^-96 (times 2^lz), of one. The
// first pass hands them to the wider one, also when SoftSinCos's other result
// is decided.
TEST(SoftSinCos, NearMidpointsTheWiderPassDecides) {
    struct Row {
        const char* name;
        bool cosine;
        double x;
        TExtendedBits result;
    };
    const Row rows[] = {
        {"cos 2^-32: 1 - 2^-65 + 2^-132.6",  true,  0x1p-32,   One},
        {"cos -2^-32",                       true,  -0x1p-32,  One},
        {"cos 3 2^-32: 1 - 9 2^-65 + ...",   true,  0x1.8p-31, Ext(0x3ffe, 0xfffffffffffffffc)},
        {"cos 5 2^-32: 1 - 25 2^-65 + ...",  true,  0x1.4p-30, Ext(0x3ffe, 0xfffffffffffffff4)},
        {"sin 3 2^-31: x - 9 2^-94 + ...",   false, 0x1.8p-30, Ext(0x3fe1, 0xbffffffffffffffc)},
        // distances from the midpoint by MPFR
        {"sin 0.52: midpoint - 2^-96.9",     false, 0x1.0ac05beb333ap-1,  Ext(0x3ffd, 0xfed8a7ad6f7b4096)},
        {"cos 0.54: midpoint + 2^-98.0",     true,  0x1.16c46161a71fep-1, Ext(0x3ffe, 0xdafbb8efca4ca1a5)},
        {"sin 0.53: midpoint - 2^-97.1",     false, 0x1.112bf17c6330ep-1, Ext(0x3ffe, 0x823280c3d7a2eb98)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const unsigned long long before = SoftTrigWidePasses();
        EXPECT_EQ(row.cosine ? SoftCos(row.x) : SoftSin(row.x), row.result);
        EXPECT_EQ(SoftTrigWidePasses(), before + 1);
        TExtendedBits sine, cosine;
        SoftSinCos(row.x, sine, cosine);
        EXPECT_EQ(row.cosine ? cosine : sine, row.result);
        EXPECT_EQ(SoftTrigWidePasses(), before + 2);
    }
}

TEST(SoftSinCos, TotalLossOfSignificanceIsAQuietPositiveNaN) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    for (double x : {0x1p53, -0x1p53, 0x1p60, Inf, -Inf, NaN, -NaN}) {
        SCOPED_TRACE(x);
        TExtendedBits sine, cosine;
        SoftSinCos(x, sine, cosine);
        EXPECT_EQ(sine, PositiveQuietNaN);
        EXPECT_EQ(cosine, PositiveQuietNaN);
        EXPECT_EQ(SoftSin(x), PositiveQuietNaN);
        EXPECT_EQ(SoftCos(x), PositiveQuietNaN);
    }
}

struct TAtanRow {
    const char* name;
    TExtendedBits t, atan;
};

template <std::size_t N>
void ExpectAtan(const TAtanRow (&rows)[N]) {
    for (const TAtanRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SoftAtan(row.t), row.atan);
    }
}

TEST(SoftAtan, HardPlaces) {
    const TAtanRow rows[] = {
        {"2^-65 is its own atan",     Ext(0x3fbe, 0x8000000000000000), Ext(0x3fbe, 0x8000000000000000)},
        {"3 2^-10, below 2^-8",       Ext(0x3ff6, 0xc000000000000000), Ext(0x3ff6, 0xbfffdc000c266185)},
        {"largest below 2^-8",        Ext(0x3ff6, 0xffffffffffffffff), Ext(0x3ff6, 0xffffaaaaddddb94b)},
        {"2^-8, the first node",      Ext(0x3ff7, 0x8000000000000000), Ext(0x3ff6, 0xffffaaaaddddb94c)},
        {"2^-8 + 2^-71",              Ext(0x3ff7, 0x8000000000000001), Ext(0x3ff6, 0xffffaaaaddddb94e)},
        {"midpoint 0.7539...: node 97/128", Ext(0x3ffe, 0xc100000000000000), Ext(0x3ffe, 0xa560058e38bb1364)},
        {"below it: node 96/128",     Ext(0x3ffe, 0xc0ffffffffffffff), Ext(0x3ffe, 0xa560058e38bb1363)},
        {"-1/3 rounded",              Ext(0xbffd, 0xaaaaaaaaaaaaaaab), Ext(0xbffd, 0xa4bc7d1934f70924)},
        {"0.75",                      Ext(0x3ffe, 0xc000000000000000), Ext(0x3ffe, 0xa4bc7d1934f70924)},
        {"largest below 1",           Ext(0x3ffe, 0xffffffffffffffff), Ext(0x3ffe, 0xc90fdaa22168c234)},
        {"+1 gives pi/4",             One,                             Ext(0x3ffe, 0xc90fdaa22168c235)},
        {"-1",                        Ext(0xbfff, 0x8000000000000000), Ext(0xbffe, 0xc90fdaa22168c235)},
        {"least above 1",             Ext(0x3fff, 0x8000000000000001), Ext(0x3ffe, 0xc90fdaa22168c236)},
        {"2",                         Ext(0x4000, 0x8000000000000000), Ext(0x3fff, 0x8db70c975df22363)},
        {"largest below -2",          Ext(0xbfff, 0xffffffffffffffff), Ext(0xbfff, 0x8db70c975df22363)},
        {"128: 1/t near the node 1/128", Ext(0x4006, 0x8000000000000000), Ext(0x3fff, 0xc80fdbf7738aed7b)},
        {"largest below 2^8",         Ext(0x4006, 0xffffffffffffffff), Ext(0x3fff, 0xc88fdacccbf9d358)},
        {"2^8, past the Taylor pass", Ext(0x4007, 0x8000000000000000), Ext(0x3fff, 0xc88fdacccbf9d358)},
        {"260978.9...",               Ext(0x4010, 0xfedcba9876543210), Ext(0x3fff, 0xc90fba7d8f1f9e4f)},
        {"2^64: pi/2 - 2^-64",        Ext(0x403f, 0x8000000000000000), Ext(0x3fff, 0xc90fdaa22168c234)},
        {"largest finite: pi/2",      Ext(0x7ffe, 0xffffffffffffffff), Ext(0x3fff, 0xc90fdaa22168c235)},
    };
    ExpectAtan(rows);
}

// Zeros, infinities, NaNs and the encodings below the normal range or that
// the x87 unit rejects, as FPATAN (t, 1) treats them with exceptions masked.
TEST(SoftAtan, SpecialEncodings) {
    const TAtanRow rows[] = {
        {"+0",                     Ext(0x0000, 0),                  Ext(0x0000, 0)},
        {"-0",                     Ext(0x8000, 0),                  Ext(0x8000, 0)},
        {"+inf gives pi/2",        Ext(0x7fff, 0x8000000000000000), Ext(0x3fff, 0xc90fdaa22168c235)},
        {"-inf gives -pi/2",       Ext(0xffff, 0x8000000000000000), Ext(0xbfff, 0xc90fdaa22168c235)},
        {"quiet NaN keeps all",    Ext(0xffff, 0xc000000000000123), Ext(0xffff, 0xc000000000000123)},
        {"signalling NaN, quiet",  Ext(0x7fff, 0x8000000000000001), Ext(0x7fff, 0xc000000000000001)},
        {"-signalling NaN",        Ext(0xffff, 0x8000000000000123), Ext(0xffff, 0xc000000000000123)},
        {"least denormal",         Ext(0x0000, 0x0000000000000001), Ext(0x0000, 0x0000000000000001)},
        {"largest -denormal",      Ext(0x8000, 0x7fffffffffffffff), Ext(0x8000, 0x7fffffffffffffff)},
        {"pseudo-denormal",        Ext(0x0000, 0x8000000000000000), Ext(0x0001, 0x8000000000000000)},
        {"-pseudo-denormal",       Ext(0x8000, 0xffffffffffffffff), Ext(0x8001, 0xffffffffffffffff)},
        {"unnormal",               Ext(0x3fff, 0x4000000000000000), DefaultNaN},
        {"unnormal zero",          Ext(0x4001, 0),                  DefaultNaN},
        {"pseudo-infinity",        Ext(0x7fff, 0),                  DefaultNaN},
        {"pseudo-NaN",             Ext(0xffff, 0x4000000000000000), DefaultNaN},
    };
    ExpectAtan(rows);
}

struct TRoundingRow {
    const char* name;
    soft_trig::TApprox<2> y;
    bool decided;
    TExtendedBits result;
};

// The rounding decision: an approximation with an error below 64 units of
// its last word (times 2^shift once normalised) is rounded only when the
// whole error interval lies on one side of the midpoint.
TEST(SoftTrigRounding, DecidesOnlyOutsideTheErrorBound) {
    using soft_trig::TApprox;
    constexpr std::uint64_t Half = std::uint64_t{1} << 63;
    const TRoundingRow rows[] = {
        {"65 units above the midpoint", {{{Half + 65, Half}}, 0},  true,  Ext(0x3ffe, 0x8000000000000001)},
        {"64 units above",              {{{Half + 64, Half}}, 0},  false, {}},
        {"65 units below",              {{{Half - 65, Half}}, 0},  true,  Ext(0x3ffe, 0x8000000000000000)},
        {"64 units below",              {{{Half - 64, Half}}, 0},  false, {}},
        {"carry into the exponent",     {{{~0ull, ~0ull}}, 0},     true,  One},
        {"scale 2^-3",                  {{{0, 0xc000000000000000}}, -3}, true, Ext(0x3ffb, 0xc000000000000000)},
        // Normalising by 8 bits widens the bound to 64 * 2^8 units.
        {"shift 8, at the bound",       {{{0x0080000000000040, 0x0080000000000000}}, 0}, false, {}},
        {"shift 8, past the bound",     {{{0x0080000000000041, 0x0080000000000000}}, 0}, true,
                                        Ext(0x3ff6, 0x8000000000000001)},
    };
    for (const TRoundingRow& row : rows) {
        SCOPED_TRACE(row.name);
        TExtendedBits result{};
        EXPECT_EQ(soft_trig::RoundToExtended(row.y, false, false, result), row.decided);
        if (row.decided) {
            EXPECT_EQ(result, row.result);
        }
    }
    // Four words: what lies below the guard word counts too.
    TExtendedBits result{};
    EXPECT_TRUE(soft_trig::RoundToExtended(TApprox<4>{{{0, 1, Half, ~0ull}}, 0}, true, false, result));
    EXPECT_EQ(result, Ext(0xbfff, 0x8000000000000000));
    EXPECT_FALSE(soft_trig::RoundToExtended(TApprox<4>{{{64, 0, Half, ~0ull}}, 0}, false, false, result));
}

// The wider pass runs too rarely to meet by chance, so it is compared with
// the first on random arguments of every kernel path: both must round alike
// wherever the first decides.
TEST(SoftTrigKernels, WiderPassAgreesWithTheFirst) {
    using soft_trig::TApprox;
    std::mt19937_64 random(10);
    int decided = 0;
    for (int i = 0; i < 20000; ++i) {
        // |r| = magnitude 2^-shift <= pi66/4 with 66 significant bits, shift 0..39.
        const int shift = static_cast<int>(random() % 40);
        wide::TWide<2> magnitude{{random() & ~((std::uint64_t{1} << 62) - 1), random() | std::uint64_t{1} << 63}};
        if (shift == 0) magnitude.W[1] = 0x8000000000000000 | (random() % 0x490f000000000000);  // below pi66/4
        TApprox<2> s2, c2;
        TApprox<4> s4, c4;
        soft_trig::SinCosKernel(magnitude, shift, s2, c2);
        soft_trig::SinCosKernel(magnitude, shift, s4, c4);
        // atan: a random significand times 2^e, e in -20..19
        const std::uint64_t significand = random() | std::uint64_t{1} << 63;
        const int e = static_cast<int>(random() % 40) - 20;
        const TApprox<2> a2 = soft_trig::MagnitudeAtan<2>(significand, e);
        const TApprox<4> a4 = soft_trig::MagnitudeAtan<4>(significand, e);
        const std::pair<const TApprox<2>*, const TApprox<4>*> pairs[] = {{&s2, &s4}, {&c2, &c4}, {&a2, &a4}};
        for (const auto& [first, wider] : pairs) {
            TExtendedBits firstResult, widerResult;
            if (!soft_trig::RoundToExtended(*first, false, false, firstResult)) continue;
            ASSERT_TRUE(soft_trig::RoundToExtended(*wider, false, false, widerResult));
            ASSERT_EQ(firstResult, widerResult) << "shift " << shift << ", atan exponent " << e;
            ++decided;
        }
    }
    EXPECT_EQ(decided, 60000);
}

// The Taylor pass of the arctangent for 2^-8 <= |t| < 2^8 against the
// four-word pass (exact to about 2^-250): its error stays below its bound at
// the ends of its range, beside the nodes and the midpoints between them
// (where x reaches 1/2), and on random arguments; and wherever it decides, it
// rounds as the four-word pass does.
TEST(SoftAtanTaylor, WithinItsBoundAndRoundsAsTheWiderPass) {
    using soft_trig::TApprox;
    struct Row {
        std::uint64_t significand;
        int e;
    };
    std::vector<Row> rows = {
        {0x8000000000000000, -8},  // 2^-8, the least: midway between the nodes 0 and 1/128
        {0x8000000000000001, -8},
        {0xffffffffffffffff, -1},  // the largest below 1: node 1
        {0xc100000000000000, -1},  // 97/128 - 2^-8, a midpoint: node 97/128, x = 1/2
        {0xc0ffffffffffffff, -1},  // one below it: node 96/128
        {0xc000000000000000, -1},  // on the node 96/128, x = 0
        {0x8000000000000001, 0},   // the least above 1: 1/t below the node 1
        {0x8000000000000000, 1},   // 2: the reciprocal of a significand 2^63
        {0x8000000000000000, 7},   // 128: 1/t = 2^-7
        {0xffffffffffffffff, 7},   // the largest below 2^8: 1/t just above 2^-8
        {0xaaaaaaaaaaaaaaab, 6},   // 256/3 rounded up: 1/t just below the midpoint 3/256, node 1/128
        {0xaaaaaaaaaaaaaaaa, 6},   // rounded down: 1/t just above it, node 2/128
    };
    std::mt19937_64 random(12);
    for (int i = 0; i < 100000; ++i) rows.push_back({random() | std::uint64_t{1} << 63, static_cast<int>(random() % 16) - 8});
    std::uint64_t largest = 0;
    for (const Row& row : rows) {
        if (row.e == 0 && row.significand == std::uint64_t{1} << 63) continue;  // 1: SoftAtan answers pi/4
        const TApprox<2> first = soft_trig::TaylorAtan(row.significand, row.e);
        const TApprox<4> wider = soft_trig::MagnitudeAtan<4>(row.significand, row.e);
        ASSERT_EQ(first.Scale, wider.Scale);
        const u128 a = wide::AsU128(first.Value), b = wide::AsU128(wide::Top<2>(wider.Value));
        const std::uint64_t error = static_cast<std::uint64_t>(a > b ? a - b : b - a);  // +-1 for b's truncation
        largest = std::max(largest, error);
        ASSERT_LT(error, soft_trig::TaylorAtanErrorUnits) << std::hex << row.significand << " 2^" << std::dec << row.e;
        TExtendedBits firstResult, widerResult;
        if (!soft_trig::RoundTaylorAtan(first, false, firstResult)) continue;
        soft_trig::RoundToExtended(wider, false, true, widerResult);
        ASSERT_EQ(firstResult, widerResult) << std::hex << row.significand << " 2^" << std::dec << row.e;
    }
    std::printf("[ report   ] largest error of the Taylor pass: %llu units of 2^-128 (bound %llu)\n",
                static_cast<unsigned long long>(largest), static_cast<unsigned long long>(soft_trig::TaylorAtanErrorUnits));
}

// Arguments whose atan lies within the Taylor pass's bound of a rounding
// midpoint (found by search, the results checked with MPFR): the pass leaves
// them open, and the general passes give the nearest value.
TEST(SoftAtanTaylor, LeavesResultsNearMidpointsToTheGeneralPasses) {
    const TAtanRow rows[] = {
        {"0.00681... (2^-8 binade)", Ext(0x3ff7, 0xdf4f23d0dc0526b9), Ext(0x3ff7, 0xdf4e4143c62de91a)},
        {"0.00709... (2^-8 binade)", Ext(0x3ff7, 0xe87bf1cb61f53551), Ext(0x3ff7, 0xe87af227ff99205e)},
        {"0.81016...",               Ext(0x3ffe, 0xcf66c25a81d2947f), Ext(0x3ffe, 0xae4fe31251de1770)},
        {"9.17412... (1/t)",         Ext(0x4002, 0x92c9325bb70170e7), Ext(0x3fff, 0xbb2a1d0d76ddda39)},
        {"14.5124... (1/t)",         Ext(0x4002, 0xe832deff171bc8e2), Ext(0x3fff, 0xc0417d4b792db2d5)},
    };
    for (const TAtanRow& row : rows) {
        SCOPED_TRACE(row.name);
        TExtendedBits first;
        EXPECT_FALSE(soft_trig::RoundTaylorAtan(
            soft_trig::TaylorAtan(row.t.Significand, row.t.BiasedExponent() - TExtendedBits::Bias), false, first));
        EXPECT_EQ(SoftAtan(row.t), row.atan);
    }
}

// The Taylor pass's rounding decision: within 2^35 units of 2^-128 (times
// 2^shift once normalised) of a midpoint it leaves the result to the general passes.
TEST(SoftAtanTaylor, DecidesOnlyOutsideItsBound) {
    constexpr std::uint64_t Half = std::uint64_t{1} << 63, Bound = soft_trig::TaylorAtanErrorUnits;
    const TRoundingRow rows[] = {
        {"2^35 + 1 units above",   {{{Half + Bound + 1, Half}}, 0}, true,  Ext(0x3ffe, 0x8000000000000001)},
        {"2^35 units above",       {{{Half + Bound, Half}}, 0},     false, {}},
        {"2^35 + 1 units below",   {{{Half - Bound - 1, Half}}, 0}, true,  Ext(0x3ffe, 0x8000000000000000)},
        {"2^35 units below",       {{{Half - Bound, Half}}, 0},     false, {}},
        {"carry into the exponent", {{{~0ull, ~0ull}}, 1},          true,  Ext(0x4000, 0x8000000000000000)},
        // Normalising by 8 bits widens the bound to 2^35 2^8 units.
        {"shift 8, at the bound",   {{{0x0080000800000000, 0x0080000000000000}}, 0}, false, {}},
        {"shift 8, past the bound", {{{0x0080000800000001, 0x0080000000000000}}, 0}, true, Ext(0x3ff6, 0x8000000000000001)},
    };
    for (const TRoundingRow& row : rows) {
        SCOPED_TRACE(row.name);
        TExtendedBits result{};
        EXPECT_EQ(soft_trig::RoundTaylorAtan(row.y, false, result), row.decided);
        if (row.decided) {
            EXPECT_EQ(result, row.result);
        }
    }
}

// The division and the arctangent in one, for normal doubles: the same bits
// as TSoftExtended's quotient rounded to extended and then SoftAtan, on both
// sides of 1 (where the dividend's shift changes), at both ends of the
// normal range and on random pairs of every size and sign; any other
// operand is left to the caller.
TEST(SoftAtanOfQuotient, AsTheRoundedQuotientThenSoftAtan) {
    constexpr double Least = 0x1p-1022, Largest = 0x1.fffffffffffffp1023;
    std::vector<std::pair<double, double>> pairs = {
        {1.0, 1.0},  {-3.0, 3.0},                  // +-1: +-pi/4
        {0x1.0000000000001p0, 1.0},                // just above 1
        {1.0, 0x1.0000000000001p0},                // just below 1
        {0x1.fffffffffffffp0, 1.0},  {1.0, 0x1.fffffffffffffp0},
        {0x1p-8, 1.0}, {0x1.fffffffffffffp-9, 1.0}, {0x1p8, 1.0}, {0x1.fffffffffffffp7, 1.0},  // the Taylor range's ends
        {Least, 1.0}, {1.0, Least}, {Largest, Least}, {-Least, Largest}, {Largest, Largest},
    };
    std::mt19937_64 random(13);
    for (int i = 0; i < 100000; ++i) {
        // a random significand and sign, the exponents within 2^-20..2^20 of each other half the time
        const std::uint64_t y = random() & ~(std::uint64_t{0x7ff} << 52), x = random() & ~(std::uint64_t{0x7ff} << 52);
        const std::uint64_t ye = 1 + random() % 2046;
        const std::uint64_t xe = i % 2 ? 1 + random() % 2046 : std::clamp<std::uint64_t>(ye + random() % 41 - 20, 1, 2046);
        pairs.push_back({std::bit_cast<double>(y | ye << 52), std::bit_cast<double>(x | xe << 52)});
    }
    for (const auto& [y, x] : pairs) {
        TExtendedBits fused;
        ASSERT_TRUE(SoftAtanOfQuotient(y, x, fused)) << y << " / " << x;
        ASSERT_EQ(fused, SoftAtan((TSoftExtended(y) / TSoftExtended(x)).Bits())) << std::hexfloat << y << " / " << x;
    }
    const double others[] = {0.0, -0.0, 0x1p-1074, -0x0.fffffffffffffp-1022, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double other : others) {
        TExtendedBits untouched = One;
        EXPECT_FALSE(SoftAtanOfQuotient(other, 1.0, untouched)) << other;
        EXPECT_FALSE(SoftAtanOfQuotient(1.0, other, untouched)) << other;
        EXPECT_EQ(untouched, One);
    }
}

#if defined(__x86_64__)

TExtendedBits X87(long double v) {
    TExtendedBits bits;
    static_assert(sizeof(long double) >= 10);
    __builtin_memcpy(&bits.Significand, &v, 8);
    __builtin_memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&v) + 8, 2);
    return bits;
}

long double FromBits(TExtendedBits bits) {
    long double v = 0;
    __builtin_memcpy(&v, &bits.Significand, 8);
    __builtin_memcpy(reinterpret_cast<char*>(&v) + 8, &bits.SignExponent, 2);
    return v;
}

// Equal, or neighbours among the extended values of one sign.
bool WithinOneUlp(TExtendedBits a, TExtendedBits b) {
    if (a == b) return true;
    if (a.Negative() != b.Negative()) return false;
    auto place = [](TExtendedBits v) {
        return (static_cast<unsigned __int128>(v.BiasedExponent()) << 63) + (v.Significand & ~(std::uint64_t{1} << 63));
    };
    const unsigned __int128 pa = place(a), pb = place(b);
    return pa - pb == 1 || pb - pa == 1;
}

// The x87 results come from this machine's CPU; another may differ in the
// last bit, so agreement within one unit is asserted and the last-bit
// differences are only reported.
TEST(SoftTrigAgainstX87, RandomArgumentsWithinOneUlp) {
    std::mt19937_64 random(11);
    constexpr int Count = 1 << 18;
    int sinDiffer = 0, cosDiffer = 0, atanDiffer = 0;
    for (int i = 0; i < Count; ++i) {
        // every float magnitude below 2^53 alike, either sign
        const auto magnitude = static_cast<std::uint32_t>(random() % 0x5a000000u);
        const std::uint32_t sign = random() & 1 ? 0x80000000u : 0;
        const double x = std::bit_cast<float>(magnitude | sign);
        long double x87Sine = x, x87Cosine = x;
        asm("fsin" : "+t"(x87Sine));
        asm("fcos" : "+t"(x87Cosine));
        TExtendedBits sine, cosine;
        SoftSinCos(x, sine, cosine);
        ASSERT_TRUE(WithinOneUlp(sine, X87(x87Sine))) << "sin " << x;
        ASSERT_TRUE(WithinOneUlp(cosine, X87(x87Cosine))) << "cos " << x;
        sinDiffer += !(sine == X87(x87Sine));
        cosDiffer += !(cosine == X87(x87Cosine));

        const auto exponent = static_cast<std::uint16_t>(0x3fbf + random() % 129);  // |t| in [2^-64, 2^65)
        const auto signBit = static_cast<std::uint16_t>(random() & 0x8000);
        const TExtendedBits t = Ext(exponent | signBit, random() | std::uint64_t{1} << 63);
        long double x87Atan;
        asm("fpatan" : "=t"(x87Atan) : "0"(1.0L), "u"(FromBits(t)) : "st(1)");
        const TExtendedBits atan = SoftAtan(t);
        ASSERT_TRUE(WithinOneUlp(atan, X87(x87Atan))) << "atan of " << testing::PrintToString(t);
        atanDiffer += !(atan == X87(x87Atan));
    }
    RecordProperty("sin_last_bit_differences", sinDiffer);
    RecordProperty("cos_last_bit_differences", cosDiffer);
    RecordProperty("atan_last_bit_differences", atanDiffer);
    std::printf("[ report   ] of %d arguments the last extended bit differs from the x87 unit: "
                "sin %d, cos %d, atan %d\n", Count, sinDiffer, cosDiffer, atanDiffer);
}

#endif

// The fixed point sine and cosine within 4 units of 2^-62 of the rounded
// ones, with their signs, on random arguments in every quadrant; and false
// where the reduced argument is below 2^-7 or there is none.
TEST(SoftSinCosFixed, WithinFourUnitsOfTheRoundedValues) {
    const auto units = [](TExtendedBits x) {  // |x| < 1 in units of 2^-126
        return (u128{x.Significand} << 64) >> (TExtendedBits::Bias + 1 - x.BiasedExponent());
    };
    std::mt19937_64 random(62);
    std::uniform_real_distribution<double> angle(-1e4, 1e4);
    double largest = 0;
    int fixed = 0;
    for (int i = 0; i < 200000; ++i) {
        const double x = i % 2 ? angle(random) : angle(random) * 1e-4;
        TFixed62 s, c;
        if (!SoftSinCosFixed(x, s, c)) continue;
        ++fixed;
        TExtendedBits sine, cosine;
        SoftSinCos(x, sine, cosine);
        for (const auto& [f, e] : {std::pair{s, sine}, std::pair{c, cosine}}) {
            ASSERT_EQ(f.Negative, e.Negative()) << x;
            const u128 a = u128{f.Magnitude} << 64, b = units(e);
            const double difference = static_cast<double>(a > b ? a - b : b - a) * 0x1p-64;
            ASSERT_LT(difference, 4.0) << x;
            largest = std::max(largest, difference);
        }
    }
    EXPECT_GT(fixed, 190000);
    std::printf("[ report   ] the fixed sine and cosine: largest difference %.4g x 2^-62\n", largest);
    TFixed62 s, c;
    for (const double x : {0.0, -0.0, 0x1p-8, -0x1.ffp-8, 1.5707963267948966, 3.141592653589793, 0x1p53,
                           std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::denorm_min()})
        EXPECT_FALSE(SoftSinCosFixed(x, s, c)) << x;
    EXPECT_TRUE(SoftSinCosFixed(0x1p-7, s, c));
    EXPECT_TRUE(SoftSinCosFixed(-0x1p-7, s, c));
    EXPECT_TRUE(s.Negative);
}

}  // namespace
}  // namespace rotavix::internal
