// Angles -> quaternion texts -> angles over a grid of generic angles.
//
// The quaternion texts carry 5 decimals, which fixes the rotation to about
// 0.001 degree; the angle texts round to 0.001 more. So B comes back within
// 0.002, but A and C only within 0.002 / cos B: near B = +-90 the matrix
// depends almost only on A - C (B -> +90) or A + C (B -> -90), and the split
// between A and C is ill-conditioned. At B = 89.9 they come back up to 0.6
// degree off while the locked combination still holds to 0.002; at exactly
// +-90 (gimbal lock) they are NaN.
//
// Grid points where a true component is below 0.01 are left out. There the
// component comes from the square root of a radicand that holds float
// rounding noise (about 1e-7), so it is off by up to 1e-4. When Q1 is truly
// zero (a half turn), the signs of Q2 to Q4 come from the differences
// 4 * Q1 * Qi, which are noise: (-165, -15, -90) comes back as (165, 15, -90).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "rotation/euler_to_quaternion.h"
#include "rotation/quaternion_to_euler.h"
#include "test_support.h"

namespace rotavix::internal {
namespace {

constexpr double Tolerance = 0.002;  // degrees: two units of the last printed digit

// The smallest magnitude among the exact quaternion's components, in double.
double SmallestComponent(double a, double b, double c) {
    const double h = std::numbers::pi / 360;  // half an angle, in radians
    const double ca = std::cos(a * h), sa = std::sin(a * h), cb = std::cos(b * h), sb = std::sin(b * h);
    const double cc = std::cos(c * h), sc = std::sin(c * h);
    return std::min({std::fabs(ca * cb * cc + sa * sb * sc), std::fabs(ca * cb * sc - sa * sb * cc),
                     std::fabs(ca * sb * cc + sa * cb * sc), std::fabs(sa * cb * cc - ca * sb * sc)});
}

// The distance of two angles in degrees, modulo a full turn.
double AngleDistance(double x, double y) {
    const double d = std::fmod(std::fabs(x - y), 360.0);
    return std::min(d, 360.0 - d);
}

struct TRoundTrip {
    TConversion Conversion;

    // The angles read back from the texts of the second conversion.
    std::vector<double> Run(double a, double b, double c) {
        char texts[3][32];
        std::snprintf(texts[0], sizeof texts[0], "%.1f", a);
        std::snprintf(texts[1], sizeof texts[1], "%.1f", b);
        std::snprintf(texts[2], sizeof texts[2], "%.1f", c);
        std::vector<std::string> quaternion;
        EulerToQuaternion(Conversion, {texts[0], texts[1], texts[2]},
                          [&](std::string_view text) { quaternion.emplace_back(text); });
        std::vector<double> angles;
        QuaternionToEuler(Conversion, {quaternion[0], quaternion[1], quaternion[2], quaternion[3]},
                          [](TVerdict) {},
                          [&](std::string_view text) { angles.push_back(std::strtod(std::string(text).c_str(), nullptr)); });
        return angles;
    }
};

TEST(RoundTrip, ReproducesTheAnglesAwayFromGimbalLock) {
    TRoundTrip trip;
    int checked = 0;
    for (int b = -80; b <= 80; b += 5)
        for (int a = -177; a <= 177; a += 6)
            for (int c = -173; c <= 177; c += 7) {
                if (SmallestComponent(a, b, c) < 0.01) continue;
                const std::vector<double> angles = trip.Run(a, b, c);
                ASSERT_EQ(angles.size(), 3u);
                const double spread = Tolerance / std::cos(b * std::numbers::pi / 180);
                ASSERT_LE(AngleDistance(angles[0], a), spread) << a << ", " << b << ", " << c;
                ASSERT_LE(std::fabs(angles[1] - b), Tolerance) << a << ", " << b << ", " << c;
                ASSERT_LE(AngleDistance(angles[2], c), spread) << a << ", " << b << ", " << c;
                ++checked;
            }
    EXPECT_GT(checked, 90000);  // the filter leaves most of the 100,980 points
}

TEST(RoundTrip, NearGimbalLockTheLockedCombinationHolds) {
    TRoundTrip trip;
    for (double b : {-89.9, -89.5, -88.0, -85.0, 85.0, 88.0, 89.5, 89.9})
        for (int a = -177; a <= 177; a += 12)
            for (int c = -173; c <= 177; c += 14) {
                if (SmallestComponent(a, b, c) < 0.01) continue;
                const std::vector<double> angles = trip.Run(a, b, c);
                ASSERT_EQ(angles.size(), 3u);
                // B -> +90: R depends on A - C; B -> -90: on A + C.
                const double lockedIn = b > 0 ? a - c : a + c;
                const double lockedOut = b > 0 ? angles[0] - angles[2] : angles[0] + angles[2];
                ASSERT_LE(AngleDistance(lockedOut, lockedIn), Tolerance) << a << ", " << b << ", " << c;
                ASSERT_LE(std::fabs(angles[1] - b), Tolerance) << a << ", " << b << ", " << c;
            }
}

}  // namespace
}  // namespace rotavix::internal
