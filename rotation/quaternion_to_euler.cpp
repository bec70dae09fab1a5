#include "rotation/quaternion_to_euler.h"

#include "extended/float_sums.h"
#include "rotation/field_group.h"
#include "rotation/math_functions.h"
#include "rotation/numeric_rules.h"

namespace rotavix::internal {
namespace {

using ext = TExtended;

// n = w*w + x*x + y*y + z*z, left to right in extended precision; never stored.
ext SquaredLength(const TRotationState& s) {
    return SumOfProducts<0b0000>({s.Q1, s.Q2, s.Q3, s.Q4}, {s.Q1, s.Q2, s.Q3, s.Q4});
}

constexpr std::array<float TRotationState::*, 4> ComponentFields = {&TRotationState::Q1, &TRotationState::Q2,
                                                                    &TRotationState::Q3, &TRotationState::Q4};

// Everything after the components are stored: the verdict, handed over before
// anything else is computed, then for an accepted quaternion matrix and angles.
TVerdict ComputeAngles(TRotationState& s, TVerdictSink onVerdict) {
    // Both ends of the window are included. n is formed again for the second
    // test in the written order; being a pure function of the stored
    // components, it is formed once.
    const ext n = SquaredLength(s);
    const TVerdict verdict = IsAbove(n, NormHigh) || IsBelow(n, NormLow) ? TVerdict::Rejected : TVerdict::Accepted;
    onVerdict(verdict);
    if (verdict == TVerdict::Rejected) return verdict;

    // Each entry left to right as written, bit i of the mask subtracting term i:
    // M11 = w*w + x*x - y*y - z*z, M12 = (x*y - w*z) * 2, and so on.
    const float w = s.Q1, x = s.Q2, y = s.Q3, z = s.Q4;
    const float q[] = {w, x, y, z};
    StoreFloat(s.M11, SumOfProducts<0b1100>(q, q));
    StoreFloat(s.M12, SumOfProducts<0b10, 1>({x, w}, {y, z}));
    StoreFloat(s.M13, SumOfProducts<0b00, 1>({w, x}, {y, z}));
    StoreFloat(s.M21, SumOfProducts<0b00, 1>({x, w}, {y, z}));
    StoreFloat(s.M22, SumOfProducts<0b1010>(q, q));
    StoreFloat(s.M23, SumOfProducts<0b10, 1>({y, w}, {z, x}));
    StoreFloat(s.M31, SumOfProducts<0b10, 1>({x, w}, {z, y}));
    StoreFloat(s.M32, SumOfProducts<0b00, 1>({w, y}, {x, z}));
    StoreFloat(s.M33, SumOfProducts<0b0110>(q, q));

    // A and C from 2x2 cofactors (equal to M21, M11 and M32, M33 for an exact
    // rotation); the root in B is |cos B|.
    const auto arg = [](ext value) { return static_cast<double>(value); };
    StoreFloat(s.RadA, atan2(arg(SumOfProducts<0b10>({s.M32, s.M33}, {s.M13, s.M12})),   // M32*M13 - M33*M12
                             arg(SumOfProducts<0b10>({s.M33, s.M32}, {s.M22, s.M23}))) *  // M33*M22 - M32*M23
                           RadToDeg);
    const float column[] = {s.M11, s.M21, s.M32, s.M33};
    const ext cosB = sqrt(arg(SumOfProducts<0b0000, -1>(column, column)));  // (M11*M11 + ... + M33*M33) * 0.5
    StoreFloat(s.RadB, atan2(arg(-ext{s.M31}), arg(cosB)) * RadToDeg);
    StoreFloat(s.RadC, atan2(arg(SumOfProducts<0b10>({s.M21, s.M11}, {s.M13, s.M23})),   // M21*M13 - M11*M23
                             arg(SumOfProducts<0b10>({s.M11, s.M21}, {s.M22, s.M12}))) *  // M11*M22 - M21*M12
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
