#pragma once
// The working record of both conversions: 23 binary32 floats, in this order.
// Q1 is the scalar part w of the quaternion; Q2, Q3, Q4 are x, y, z.

#include <cstddef>

namespace rotavix::internal {

struct TRotationState {
    float DegA, DegB, DegC;  // parsed angles in degrees: A about Z, B about Y, C about X
    float RadA, RadB, RadC;  // radians in Euler->quaternion; result degrees in quaternion->Euler
    float SignW, SignX, SignY, SignZ;  // +1 or -1, signs of Q1..Q4; SignW is always +1
    float M11, M12, M13, M21, M22, M23, M31, M32, M33;  // the matrix, row by row
    float Q1, Q2, Q3, Q4;    // the quaternion, Q1 scalar
};

static_assert(sizeof(TRotationState) == 23 * sizeof(float));
static_assert(offsetof(TRotationState, RadA) == 3 * sizeof(float));
static_assert(offsetof(TRotationState, SignW) == 6 * sizeof(float));
static_assert(offsetof(TRotationState, M11) == 10 * sizeof(float));
static_assert(offsetof(TRotationState, Q1) == 19 * sizeof(float));

// Truncated decimals, held as the nearest doubles; not pi/180 and 180/pi.
inline constexpr double DegToRad = 0.017453292;   // 0x3F91DF469963E11D = 0.017453291999999998723...
inline constexpr double RadToDeg = 57.29577867;   // 0x404CA5DC1351408F = 57.295778669999997134...
inline constexpr double NormLow = 0.95;           // 0x3FEE666666666666 = 0.949999999999999955591...
inline constexpr double NormHigh = 1.05;          // 0x3FF0CCCCCCCCCCCD = 1.050000000000000044408...

}  // namespace rotavix::internal
