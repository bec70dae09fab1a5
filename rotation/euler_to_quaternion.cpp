#include "rotation/euler_to_quaternion.h"

#include "extended/float_sums.h"
#include "rotation/field_group.h"
#include "rotation/math_functions.h"
#include "rotation/numeric_rules.h"

namespace rotavix::internal {
namespace {

// Index i pairs an angle, its text buffer and its field, so the order must stay A, B, C.
constexpr std::array<float TRotationState::*, 3> AngleFields = {&TRotationState::DegA, &TRotationState::DegB,
                                                                &TRotationState::DegC};

// Everything after the angles are stored: radians, matrix, signs, quaternion.
void ComputeQuaternion(TRotationState& s) {
    // RadA = DegA * DegToRad (written::ScaledFloat), ...
    StoreScaledFloat(s.RadA, s.DegA, DegToRad);
    StoreScaledFloat(s.RadB, s.DegB, DegToRad);
    StoreScaledFloat(s.RadC, s.DegC, DegToRad);

    // sin and cos are pure, so each is evaluated once per angle; then M11 =
    // cb ca, M12 = sc (sb ca) - cc sa, ... (written::RotationMatrix).
    StoreRotationMatrix({&s.M11, &s.M12, &s.M13, &s.M21, &s.M22, &s.M23, &s.M31, &s.M32, &s.M33}, s.RadA, s.RadB,
                        s.RadC, [](float angle, TExtended& sine, TExtended& cosine) { sincos(angle, sine, cosine); });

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
