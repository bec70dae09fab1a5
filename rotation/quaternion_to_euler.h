#pragma once
// Quaternion to Euler angles, text to text. Q1 is the scalar part. The
// quaternion is accepted when its squared length n lies in [0.95, 1.05]; the
// angles come from the matrix of the unnormalised components, so any accepted
// length, and q or -q, give the same angles: A and C in [-180, 180], B in [-90, 90].

#include <array>
#include <string_view>

#include "base/function_ref.h"
#include "fieldtext/field_reading.h"
#include "rotation/conversion.h"
#include "rotation/results_writer.h"

namespace rotavix::internal {

enum class TVerdict { Accepted, Rejected };

using TVerdictSink = TFunctionRef<void(TVerdict)>;

// Reads Q1..Q4 into the conversion's QuatText and record, tests the length and
// hands the verdict to onVerdict before anything else is computed. A rejected
// quaternion ends there. An accepted one gets its matrix and angles; then A, B,
// C are formatted into AngleText and handed to onAngle in that order. A NaN
// component faults (EInvalidOp) before the verdict; gimbal lock reports
// "atan2: DOMAIN error" for A and for C after the verdict.
TVerdict QuaternionToEuler(TConversion& conversion, const std::array<std::string_view, 4>& components,
                           TVerdictSink onVerdict, TTextSink onAngle);

// From readings: what each component's text read as, or a number in its
// place, stored in order by the same rule (a fault raises EOverflow there).
// The verdict is returned; the angles (of an accepted quaternion) stay in the
// record in RadA, RadB, RadC (WriteResults writes their texts); no text is
// read or written. Reports and faults as above.
TVerdict QuaternionToEuler(TConversion& conversion, const std::array<TFieldReading, 4>& components);

}  // namespace rotavix::internal
