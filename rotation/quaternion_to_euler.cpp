#include "rotation/quaternion_to_euler.h"

#include "rotation/field_group.h"
#include "rotation/math_functions.h"
#include "rotation/numeric_rules.h"

namespace rotavix::internal {
namespace {

using ext = TExtended;

// n = w*w + x*x + y*y + z*z, left to right in extended precision; never stored.
ext SquaredLength(const TRotationState& s) {
    return ext{s.Q1} * s.Q1 + ext{s.Q2} * s.Q2 + ext{s.Q3} * s.Q3 + ext{s.Q4} * s.Q4;
}

constexpr std::array<float TRotationState::*, 4> ComponentFields = {&TRotationState::Q1, &TRotationState::Q2,
                                                                    &TRotationState::Q3, &TRotationState::Q4};

// Everything after the components are stored: the verdict, handed over before
// anything else is computed, then for an accepted quaternion matrix and angles.
TVerdict ComputeAngles(TRotationState& s, TVerdictSink onVerdict) {
    // Both ends of the window are included; n is formed again for the second test.
    const TVerdict verdict = IsAbove(SquaredLength(s), NormHigh) || IsBelow(SquaredLength(s), NormLow)
                                 ? TVerdict::Rejected
                                 : TVerdict::Accepted;
    onVerdict(verdict);
    if (verdict == TVerdict::Rejected) return verdict;

    const ext w = s.Q1, x = s.Q2, y = s.Q3, z = s.Q4;
    StoreFloat(s.M11, w * w + x * x - y * y - z * z);
    StoreFloat(s.M12, (x * y - w * z) * 2.0);
    StoreFloat(s.M13, (w * y + x * z) * 2.0);
    StoreFloat(s.M21, (x * y + w * z) * 2.0);
    StoreFloat(s.M22, w * w - x * x + y * y - z * z);
    StoreFloat(s.M23, (y * z - w * x) * 2.0);
    StoreFloat(s.M31, (x * z - w * y) * 2.0);
    StoreFloat(s.M32, (w * x + y * z) * 2.0);
    StoreFloat(s.M33, w * w - x * x - y * y + z * z);

    // A and C from 2x2 cofactors (equal to M21, M11 and M32, M33 for an exact
    // rotation); the root in B is |cos B|.
    const ext m11 = s.M11, m12 = s.M12, m13 = s.M13, m21 = s.M21, m22 = s.M22, m23 = s.M23;
    const ext m31 = s.M31, m32 = s.M32, m33 = s.M33;
    StoreFloat(s.RadA, atan2(static_cast<double>(m32 * m13 - m33 * m12), static_cast<double>(m33 * m22 - m32 * m23)) *
                           RadToDeg);
    const ext cosB = sqrt(static_cast<double>((m11 * m11 + m21 * m21 + m32 * m32 + m33 * m33) * 0.5));
    StoreFloat(s.RadB, atan2(static_cast<double>(-m31), static_cast<double>(cosB)) * RadToDeg);
    StoreFloat(s.RadC, atan2(static_cast<double>(m21 * m13 - m11 * m23), static_cast<double>(m11 * m22 - m21 * m12)) *
                           RadToDeg);
    return verdict;
}

}  // namespace

TVerdict QuaternionToEuler(TConversion& conversion, const std::array<std::string_view, 4>& components,
                           TVerdictSink onVerdict, TTextSink onAngle) {
    const TConversionMode mode;
    ReadFieldGroup(components, conversion.QuatText, conversion.State, ComponentFields);
    const TVerdict verdict = ComputeAngles(conversion.State, onVerdict);
    if (verdict == TVerdict::Accepted) WriteResults(conversion, TDirection::ToEuler, {}, onAngle);
    return verdict;
}

TVerdict QuaternionToEuler(TConversion& conversion, const std::array<TFieldReading, 4>& components) {
    const TConversionMode mode;
    StoreFieldGroup(components, conversion.State, ComponentFields);
    return ComputeAngles(conversion.State, [](TVerdict) {});
}

}  // namespace rotavix::internal