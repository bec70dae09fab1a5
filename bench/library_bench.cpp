// The library's batch calls as ratios measured in one run: small batches with
// the default thread count beside Threads = 1 (the default must not cost more
// than one thread where there is nothing to share), and rows that fault beside
// ordinary rows (a fault must not cost a row much more than its conversion).
//
//   rotavix-library-bench [rounds]
//
// Each figure is the median over rounds of the mean time of a call; within a
// round every contender runs once, in turn, so that drift of a shared machine
// touches them alike.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rotavix/rotavix.h"

namespace {

using TClock = std::chrono::steady_clock;

std::vector<double> RandomAngles(std::size_t rows) {
    std::mt19937_64 random(19);
    std::uniform_real_distribution<double> degrees(-180, 180);
    std::vector<double> angles(3 * rows);
    for (double& angle : angles) angle = degrees(random);
    return angles;
}

// Seconds per call of convert, over enough calls to take about 20 ms.
double SecondsPerCall(const std::function<void()>& convert) {
    std::size_t calls = 1;
    for (;;) {
        const TClock::time_point start = TClock::now();
        for (std::size_t i = 0; i < calls; ++i) convert();
        const std::chrono::duration<double> spent = TClock::now() - start;
        if (spent.count() > 0.02) return spent.count() / static_cast<double>(calls);
        calls *= 2;
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct TContender {
    std::string Name;
    std::function<void()> Convert;
    std::vector<double> Seconds;
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    std::vector<TContender> contenders;
    for (std::size_t rows : {1, 1000}) {  // contenders 0 to 3
        for (unsigned threads : {0u, 1u}) {
            auto in = std::make_shared<std::vector<double>>(RandomAngles(rows));
            auto out = std::make_shared<std::vector<float>>(4 * rows);
            auto marks = std::make_shared<std::vector<std::uint8_t>>(rows);
            contenders.push_back({std::to_string(rows) + " rows, Threads " + std::to_string(threads),
                                  [in, out, marks, threads] {
                                      rotavix::ToQuaternions(*in, *out, *marks, {.Threads = threads});
                                  },
                                  {}});
        }
    }
    // 1,000 rows on one thread: ordinary ones, and ones that fault on a NaN
    // (an invalid operation at the first sign test) or on storing 1e39.
    const std::size_t faultRows = 1000;
    for (const double fill : {0.0, std::numeric_limits<double>::quiet_NaN(), 1e39}) {
        auto in = std::make_shared<std::vector<double>>(RandomAngles(faultRows));
        if (fill != 0.0)
            for (std::size_t row = 0; row < faultRows; ++row) (*in)[3 * row] = fill;
        auto out = std::make_shared<std::vector<float>>(4 * faultRows);
        auto marks = std::make_shared<std::vector<std::uint8_t>>(faultRows);
        contenders.push_back({fill == 0.0 ? "ordinary rows" : std::isnan(fill) ? "rows with a NaN" : "rows with 1e39",
                              [in, out, marks] { rotavix::ToQuaternions(*in, *out, *marks, {.Threads = 1}); },
                              {}});
    }
    for (int round = 0; round < rounds; ++round)
        for (TContender& contender : contenders) contender.Seconds.push_back(SecondsPerCall(contender.Convert));

    std::printf("ToQuaternions, median of %d rounds\n", rounds);
    for (const TContender& contender : contenders)
        std::printf("  %-22s %10.3f us a call\n", contender.Name.c_str(), Median(contender.Seconds) * 1e6);
    const auto medianRatio = [&](std::size_t a, std::size_t b) {
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) ratios.push_back(contenders[a].Seconds[round] / contenders[b].Seconds[round]);
        return Median(ratios);
    };
    for (std::size_t i = 0; i + 1 < 4; i += 2) {
        const std::string rows = contenders[i].Name.substr(0, contenders[i].Name.find(','));
        std::printf("  %s: default / Threads 1 = %.2fx the time\n", rows.c_str(), medianRatio(i, i + 1));
    }
    for (std::size_t i = 5; i < 7; ++i)
        std::printf("  faulting / ordinary rows, %s: %.2fx the time\n", contenders[i].Name.c_str(), medianRatio(i, 4));
    return 0;
}
