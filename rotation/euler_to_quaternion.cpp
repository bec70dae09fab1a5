#include "rotation/euler_to_quaternion.h"

#include "extended/float_sums.h"
#include "rotation/field_group.h"
#include "rotation/math_functions.h"
#include "rotation/numeric_rules.h"

namespace rotavix::internal {
namespace {

constexpr std::array<float TRotationState::*, 3> AngleFields = {&TRotationState::DegA, &TRotationState::DegB,
                                                                &TRotationState::DegC};

// Everything after the angles are stored: radians, matrix, signs, quaternion.
void ComputeQuaternion(TRotationState& s) {
    using ext = TExtended;
    StoreFloat(s.RadA, ext{s.DegA} * DegToRad);
    StoreFloat(s.RadB, ext{s.DegB} * DegToRad);
    StoreFloat(s.RadC, ext{s.DegC} * DegToRad);

    // sin and cos are pure, so each is evaluated once per angle.
    ext sa, ca, sb, cb, sc, cc;
    sincos(s.RadA, sa, ca);
    sincos(s.RadB, sb, cb);
    sincos(s.RadC, sc, cc);
    StoreFloat(s.M11, cb * ca);
    StoreFloat(s.M12, sc * (sb * ca) - cc * sa);
    StoreFloat(s.M13, cc * (sb * ca) + sc * sa);
    StoreFloat(s.M21, cb * sa);
    StoreFloat(s.M22, cc * ca + sc * (sb * sa));
    StoreFloat(s.M23, cc * (sb * sa) - sc * ca);
    StoreFloat(s.M31, -sb);
    StoreFloat(s.M32, cb * sc);
    StoreFloat(s.M33, cb * cc);

    s.SignW = 1.0f;
    StoreSignOf(s.SignX, SignOfDifference(s.M32, s.M23));  // M32 - M23 >= 0
    StoreSignOf(s.SignY, SignOfDifference(s.M13, s.M31));  // M13 - M31 >= 0
    StoreSignOf(s.SignZ, SignOfDifference(s.M21, s.M12));  // M21 - M12 >= 0

    // Each radicand is rounded to double at the call and never clamped at
    // zero; each component is root * sign * 0.5.
    const auto radicand = [](auto sum) { return static_cast<double>(sum); };
    StoreFloat(s.Q1, SignedHalf(sqrt(radicand(SumOfFloats<0b0000>({s.M11, s.M22, s.M33, 1.0f}))), s.SignW));
    StoreFloat(s.Q2, SignedHalf(sqrt(radicand(SumOfFloats<0b0110>({s.M11, s.M22, s.M33, 1.0f}))), s.SignX));
    StoreFloat(s.Q3, SignedHalf(sqrt(radicand(SumOfFloats<0b0110>({s.M22, s.M11, s.M33, 1.0f}))), s.SignY));
    StoreFloat(s.Q4, SignedHalf(sqrt(radicand(SumOfFloats<0b0110>({s.M33, s.M11, s.M22, 1.0f}))), s.SignZ));
}

}  // namespace

void EulerToQuaternion(TConversion& conversion, const std::array<std::string_view, 3>& angles,
                       TTextSink onComponent) {
    const TConversionMode mode;
    ReadFieldGroup(angles, conversion.AngleText, conversion.State, AngleFields);
    ComputeQuaternion(conversion.State);
    WriteResults(conversion, TDirection::ToQuaternion, {}, onComponent);
}

void EulerToQuaternion(TConversion& conversion, const std::array<TFieldReading, 3>& angles) {
    const TConversionMode mode;
    StoreFieldGroup(angles, conversion.State, AngleFields);
    ComputeQuaternion(conversion.State);
}

}  // namespace rotavix::internal
