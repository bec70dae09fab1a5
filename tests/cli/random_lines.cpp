// rotavix-random-lines to-quaternion|to-euler COUNT [SEED]
//
// Writes COUNT input lines for rotavix-convert, the same lines for the same
// seed on any machine, drawn over the whole input space so that two builds
// can be compared line by line: ordinary angles and unit quaternions, grid
// angles whose radicands come out just below zero (sqrt reports), gimbal
// locks (atan2 reports), huge angles up to and beyond the 2^53-radian limit,
// float bit patterns of every magnitude, quaternions at both ends of the
// length window and outside it, NaN, infinities and overflowing texts
// (faults), decimal commas, exponents and texts that are no number.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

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
                                "2e4932", "1e-400", "1e400", "5.2e17", "5.1e17", "516074508554076160"};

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

double Angle(TRandom& random) {
    switch (random.Below(16)) {
        case 0: case 1: return 15.0 * static_cast<double>(static_cast<int>(random.Below(49)) - 24);  // the grid, and beyond
        case 2: return 7.5 * static_cast<double>(static_cast<int>(random.Below(97)) - 48);
        case 3: return static_cast<double>(static_cast<int>(random.Below(721)) - 360);
        case 4: return std::ldexp(random.Uniform(-1, 1), static_cast<int>(random.Below(64)));  // huge, to 2^63
        case 5: return random.Uniform(-1, 1) * PowersOfTen[random.Below(std::size(PowersOfTen))];
        case 6: return AnyFloat(random);
        case 7: return std::ldexp(random.Uniform(-1, 1), -static_cast<int>(random.Below(160)));  // tiny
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
        const double angle = Angle(random);
        if (std::isfinite(angle)) AppendNumber(line, random, angle);
        else line += std::isnan(angle) ? (std::signbit(angle) ? "-NAN" : "+NAN") : (angle < 0 ? "-INF" : "+INF");
    }
}

// A random rotation (four components, normalized; zeros give axis turns),
// then scaled to a squared length inside the window, at its ends, or outside
// it. Only correctly rounded operations, so the lines are the same anywhere.
void QuaternionLine(std::string& line, TRandom& random) {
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
