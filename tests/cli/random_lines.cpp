// rotavix-random-lines to-quaternion|to-euler COUNT [SEED]
//
// Writes COUNT input lines for rotavix-convert, the same lines for the same
// seed on any machine, drawn over the whole input space so that two builds
// can be compared line by line: ordinary angles and unit quaternions, grid
// angles whose radicands come out just below zero (sqrt reports), gimbal
// locks (atan2 reports), huge angles up to and beyond the 2^53-radian limit,
// float bit patterns of every magnitude, quaternions at both ends of the
// length window and outside it, NaN, infinities and overflowing texts
// (faults), decimal commas, exponents, texts that are no number, and texts of
// many digits on and beside the rounding boundaries of float, double and
// extended.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "exact_decimal.h"

namespace {

using rotavix::internal::test::DecimalText;
using rotavix::internal::test::ExactDecimal;
using rotavix::internal::test::TDecimalDigits;

// splitmix64: small, fast, and the same sequence everywhere.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : State(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (State += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    // Uniform in [lo, hi), from 53 random bits.
    double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1p-53; }
    bool OneIn(std::uint64_t n) { return Below(n) == 0; }

private:
    std::uint64_t State;
};

const char* const Specials[] = {"+NAN", "-NAN", "+INF", "-INF", "1e39", "-3.4028236e38", "3.4028235e38",
                                "1e-46", "1e-45", "-0", "", "abc", "1,5,7", "12abc", "0x1F", "-", "+",
                                "2e4932", "1e-400", "1e400", "5.2e17", "5.1e17", "516074508554076160",
                                "516074474194337792"};  // the float below 2^53 radians

// A double as text the way people and programs write numbers: fixed with 0 to
// 9 decimals, %g-style with an exponent, or all 17 digits; now and then with a
// decimal comma or leading blanks.
void AppendNumber(std::string& line, TRandom& random, double value) {
    char text[64];
    switch (random.Below(4)) {
        case 0: std::snprintf(text, sizeof text, "%.*e", static_cast<int>(random.Below(10)), value); break;
        case 1: std::snprintf(text, sizeof text, "%.17g", value); break;
        default: std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random.Below(10)), value); break;
    }
    if (random.OneIn(16))
        if (char* point = std::strchr(text, '.')) *point = ',';
    if (random.OneIn(64)) line += "  ";
    line += text;
}

// A float of any magnitude, from its bits (NaN and infinity spelled as the reader wants them).
double AnyFloat(TRandom& random) {
    const auto bits = static_cast<std::uint32_t>(random.Next());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                                  1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21};

// A text of many digits: the exact decimal of a value halfway between two
// neighbours of 24, 53 or 64 significant bits (a tie for the float store, the
// narrowing to double or the reading to extended), as it is, cut short (just
// below) or with a 1 appended far out (just above); now and then at the
// float, double and extended overflow thresholds or among the subnormals.
// Otherwise an ordinary number padded with zeros on both sides.
void AppendLongNumber(std::string& line, TRandom& random, int lowExponent, int highExponent, double ordinary) {
    if (random.OneIn(2)) line += '-';
    if (random.OneIn(4)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random.Below(10)), std::fabs(ordinary));
        line += std::string(random.Below(40), '0');
        line += text;
        if (!std::strchr(text, '.')) line += '.';
        line += std::string(random.Below(40), '0');
        return;
    }
    constexpr int Precisions[] = {24, 53, 64};
    int precision = Precisions[random.Below(3)];
    int exponent;  // the value lies in [2^exponent, 2^(exponent + 1))
    bool top = false;
    switch (random.Below(16)) {
        case 0: top = true, precision = 24, exponent = 127; break;     // FLT_MAX and the store's overflow bound
        case 1: top = true, exponent = 1023; break;                    // 2^1024: the band, infinity
        case 2: top = true, precision = 64, exponent = 16383; break;   // the extended overflow bound
        case 3: exponent = -150 + static_cast<int>(random.Below(30)); break;   // float subnormals
        case 4: exponent = -1080 + static_cast<int>(random.Below(60)); break;  // double subnormals
        default: exponent = lowExponent + static_cast<int>(random.Below(highExponent - lowExponent + 1)); break;
    }
    // k: the lower neighbour's significand, top bit set; at the thresholds one of the largest.
    const std::uint64_t high = std::uint64_t{1} << (precision - 1);
    const std::uint64_t k = top ? (high - 1) * 2 + 1 - random.Below(3) : high | ((random.Next() >> 1) & (high - 1));
    // The thresholds' few values are long (4,933 digits at the extended one): made once.
    static std::map<std::pair<std::uint64_t, int>, TDecimalDigits> thresholds;
    TDecimalDigits decimal;
    if (!top) {
        decimal = ExactDecimal(k, exponent - precision);
    } else {
        auto [at, made] = thresholds.try_emplace({k, exponent - precision});
        if (made) at->second = ExactDecimal(k, exponent - precision);
        decimal = at->second;
    }
    switch (random.Below(3)) {
        case 0: break;
        case 1:  // cut: at least 18 digits left, so the value stays beside the tie
            if (decimal.Digits.size() > 18) {
                const std::size_t kept = 18 + random.Below(decimal.Digits.size() - 18);
                decimal.LastPower += static_cast<int>(decimal.Digits.size() - kept);
                decimal.Digits.resize(kept);
            }
            break;
        default: {
            const int zeros = static_cast<int>(random.Below(30));
            decimal.Digits += std::string(zeros, '0') + '1';
            decimal.LastPower -= zeros + 1;
            break;
        }
    }
    std::string text = DecimalText(decimal, random.OneIn(3));
    if (random.OneIn(16))
        if (const std::size_t point = text.find('.'); point != std::string::npos) text[point] = ',';
    line += text;
}

double Angle(TRandom& random) {
    switch (random.Below(16)) {
        case 0: case 1: return 15.0 * static_cast<double>(static_cast<int>(random.Below(49)) - 24);  // the grid, and beyond
        case 2: return 7.5 * static_cast<double>(static_cast<int>(random.Below(97)) - 48);
        case 3: return static_cast<double>(static_cast<int>(random.Below(721)) - 360);
        // Two draws each, one statement apiece: the order of a call's arguments is
        // the compiler's choice, and the lines must not depend on it.
        case 4: {  // huge, to 2^63
            const int exponent = static_cast<int>(random.Below(64));
            return std::ldexp(random.Uniform(-1, 1), exponent);
        }
        case 5: {
            const double fraction = random.Uniform(-1, 1);
            return fraction * PowersOfTen[random.Below(std::size(PowersOfTen))];
        }
        case 6: return AnyFloat(random);
        case 7: {  // tiny
            const int exponent = -static_cast<int>(random.Below(160));
            return std::ldexp(random.Uniform(-1, 1), exponent);
        }
        default: return random.Uniform(-360, 360);
    }
}

void AngleLine(std::string& line, TRandom& random) {
    if (random.OneIn(8)) {
        // A triple of the 15-degree grid: about one in eighty has a radicand just below zero.
        for (int i = 0; i < 3; ++i) {
            if (i > 0) line += '\t';
            line += std::to_string(15 * (static_cast<int>(random.Below(25)) - 12));
        }
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (i > 0) line += '\t';
        if (random.OneIn(40)) {
            line += Specials[random.Below(std::size(Specials))];
            continue;
        }
        if (random.OneIn(24)) {
            AppendLongNumber(line, random, -30, 72, random.Uniform(-360, 360));  // to past 2^63 radians
            continue;
        }
        const double angle = Angle(random);
        if (std::isfinite(angle)) AppendNumber(line, random, angle);
        else line += std::isnan(angle) ? (std::signbit(angle) ? "-NAN" : "+NAN") : (angle < 0 ? "-INF" : "+INF");
    }
}

// A quaternion on an end of the length window: n = 1 to 4 floats, each within
// four steps of the float nearest sqrt(end / n), printed so that they read
// back as exactly those floats; the squared length lands within a few float
// steps of the end, on either side.
void WindowEdgeLine(std::string& line, TRandom& random) {
    const double end = random.OneIn(2) ? 0.95 : 1.05;
    const int n = 1 + static_cast<int>(random.Below(4));
    const int first = static_cast<int>(random.Below(4));
    for (int i = 0; i < 4; ++i) {
        if (i > 0) line += '\t';
        if ((i - first + 4) % 4 >= n) {
            line += '0';
            continue;
        }
        float c = static_cast<float>(std::sqrt(end / n));
        // Up to four steps up, then up to four down.
        for (auto steps = random.Below(9); steps-- > 4;) c = std::nextafter(c, 2.0f);
        for (auto steps = random.Below(9); steps-- > 4;) c = std::nextafter(c, 0.0f);
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", random.OneIn(2) ? -c : c);
        line += text;
    }
}

// A random rotation (four components, normalized; zeros give axis turns),
// then scaled to a squared length inside the window, at its ends, or outside
// it. Only correctly rounded operations, so the lines are the same anywhere.
void QuaternionLine(std::string& line, TRandom& random) {
    if (random.OneIn(32)) {
        WindowEdgeLine(line, random);
        return;
    }
    double q[4];
    double length = 0;
    for (double& c : q) {
        c = random.OneIn(6) ? 0.0 : random.Uniform(-1, 1);
        length += c * c;
    }
    if (length == 0) q[0] = length = 1;
    double scale = 1 / std::sqrt(length);
    switch (random.Below(8)) {
        case 0: scale *= std::sqrt(0.95 + random.Uniform(-1e-6, 1e-6)); break;  // the low end
        case 1: scale *= std::sqrt(1.05 + random.Uniform(-1e-6, 1e-6)); break;  // the high end
        case 2: scale *= std::sqrt(random.Uniform(0, 2)); break;                // either side
        case 3: scale *= std::ldexp(1.0, static_cast<int>(random.Below(260)) - 130); break;
        default: break;
    }
    const bool gimbal = random.OneIn(16);  // (a, b, a, b) or (a, b, -a, -b): B = +-90 degrees
    for (int i = 0; i < 4; ++i) {
        if (i > 0) line += '\t';
        if (random.OneIn(50)) {
            line += Specials[random.Below(std::size(Specials))];
            continue;
        }
        if (random.OneIn(24)) {
            AppendLongNumber(line, random, -40, 0, q[i] * scale);
            continue;
        }
        double c = q[i] * scale;
        if (gimbal && i >= 2) c = (random.OneIn(2) ? 1 : -1) * q[i - 2] * scale;
        if (random.OneIn(10)) {
            // Short texts, as a person types them: 0.70711, 0.5.
            char text[32];
            std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random.Below(6)), c);
            line += text;
        } else {
            AppendNumber(line, random, c);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fputs("usage: rotavix-random-lines to-quaternion|to-euler COUNT [SEED]\n", stderr);
        return 2;
    }
    const std::string_view direction = argv[1];
    if (direction != "to-quaternion" && direction != "to-euler") {
        std::fprintf(stderr, "rotavix-random-lines: unknown direction %s\n", argv[1]);
        return 2;
    }
    const bool angles = direction == "to-quaternion";
    const unsigned long long count = std::strtoull(argv[2], nullptr, 10);
    TRandom random(argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1);
    std::string block;
    for (unsigned long long i = 0; i < count; ++i) {
        if (angles) AngleLine(block, random);
        else QuaternionLine(block, random);
        block += '\n';
        if (block.size() > (1 << 16)) {
            if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size()) return 1;
            block.clear();
        }
    }
    if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size() || std::fflush(stdout) != 0) return 1;
    return 0;
}
