#pragma once
// Euler angles to quaternion, text to text: R = Rz(A) * Ry(B) * Rx(C), angles
// in degrees, then Q1 (scalar) .. Q4 from the matrix diagonal, each sign from
// an off-diagonal difference. Every value lives in the record as a float.

#include <array>
#include <string_view>

#include "fieldtext/field_reading.h"
#include "rotation/conversion.h"
#include "rotation/results_writer.h"

namespace rotavix::internal {

// Reads the texts of A, B, C into the conversion's AngleText and record,
// converts, and hands the four component texts to onComponent in the order
// Q1..Q4, each formatted into its QuatText just before it is handed over. A negative radicand
// is reported through ReportMathError and gives a NaN component. Faults
// (EOverflow on reading, EInvalidOp on a NaN sign test) leave before any text.
void EulerToQuaternion(TConversion& conversion, const std::array<std::string_view, 3>& angles,
                       TTextSink onComponent);

// From readings: what each angle's text read as, or a number in its place.
// Each is stored as a float by the same rule, in order; a reading's fault or a
// magnitude that overflows a float raises EOverflow there, leaving the later
// angles as they were. The results stay in the record (WriteResults writes
// their texts); no text is read or written. Reports and faults as above.
void EulerToQuaternion(TConversion& conversion, const std::array<TFieldReading, 3>& angles);

}  // namespace rotavix::internal
