#pragma once
// Copying the values of a finished conversion out of its record, for the
// results the library returns.

#include <array>

#include "rotation/rotation_state.h"

namespace rotavix::lib {

inline std::array<float, 9> MatrixOf(const TRotationState& s) {
    return {s.M11, s.M12, s.M13, s.M21, s.M22, s.M23, s.M31, s.M32, s.M33};
}
inline std::array<float, 4> QuaternionOf(const TRotationState& s) { return {s.Q1, s.Q2, s.Q3, s.Q4}; }
inline std::array<float, 3> DegreesOf(const TRotationState& s) { return {s.DegA, s.DegB, s.DegC}; }
// quaternion -> Euler stores its result angles, in degrees, in RadA, RadB, RadC.
inline std::array<float, 3> ResultAnglesOf(const TRotationState& s) { return {s.RadA, s.RadB, s.RadC}; }

}  // namespace rotavix::lib
