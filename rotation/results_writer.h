#pragma once
// The results of a finished conversion: its values in the record, and their
// texts in the columns the output options give. The one writer of result
// texts, for the conversions' own texts (the window, the page), the
// converter's lines, the library and the Python module.
//
//   to-quaternion:  Q1 Q2 Q3 Q4, with ScalarLast Q2 Q3 Q4 Q1 (x, y, z, w)
//   to-euler:       A B C
//   with Matrix:    then M11 M12 M13 M21 M22 M23 M31 M32 M33, each written
//                   like a quaternion component
// Each text is exactly what the window's field shows.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "base/function_ref.h"
#include "fieldtext/field_text.h"
#include "rotation/conversion.h"
#include "rotation/quaternion_columns.h"

namespace rotavix::internal {

enum class TDirection { ToQuaternion, ToEuler };

struct TResultOptions {
    bool ScalarLast = false;  // quaternions are read and written as x, y, z, w
    bool Matrix = false;      // the nine matrix entries follow the results
};

using TTextSink = TFunctionRef<void(std::string_view)>;

// The values a conversion leaves in the record.
inline std::array<float, 4> QuaternionOf(const TRotationState& s) { return {s.Q1, s.Q2, s.Q3, s.Q4}; }
inline std::array<float, 3> DegreesOf(const TRotationState& s) { return {s.DegA, s.DegB, s.DegC}; }
// quaternion -> Euler stores its result angles, in degrees, in RadA, RadB, RadC.
inline std::array<float, 3> ResultAnglesOf(const TRotationState& s) { return {s.RadA, s.RadB, s.RadC}; }
inline std::array<float, 9> MatrixOf(const TRotationState& s) {
    return {s.M11, s.M12, s.M13, s.M21, s.M22, s.M23, s.M31, s.M32, s.M33};
}

namespace detail {
// The four component texts in the columns' order, known at compile time: the
// converter writes them for every line.
template <bool ScalarLast, class TSink>
void WriteQuaternionTexts(TConversion& conversion, TSink& sink) {
    static constexpr std::array<std::size_t, 4> Order = QuaternionColumns(ScalarLast);
    const std::array<float, 4> q = QuaternionOf(conversion.State);
    [&]<std::size_t... Column>(std::index_sequence<Column...>) {
        (sink(WriteFieldNumber(q[Order[Column]], conversion.QuatText[Order[Column]], QuatFormat)), ...);
    }(std::make_index_sequence<4>{});
}
}  // namespace detail

// Hands sink the result texts of a finished conversion in column order, each
// formatted into the conversion's buffer for its field (QuatText, AngleText;
// MatrixText for the entries) just before it is handed over.
template <class TSink>
void WriteResults(TConversion& conversion, TDirection direction, TResultOptions options, TSink&& sink) {
    const TRotationState& s = conversion.State;
    if (direction == TDirection::ToQuaternion) {
        if (options.ScalarLast)
            detail::WriteQuaternionTexts<true>(conversion, sink);
        else
            detail::WriteQuaternionTexts<false>(conversion, sink);
    } else {
        const std::array<float, 3> angles = ResultAnglesOf(s);
        for (std::size_t i = 0; i < angles.size(); ++i)
            sink(WriteFieldNumber(angles[i], conversion.AngleText[i], AngleFormat));
    }
    if (options.Matrix)
        for (const float entry : MatrixOf(s)) sink(WriteFieldNumber(entry, conversion.MatrixText, QuatFormat));
}

// Appends the names of those columns, TAB-separated: "Q1\tQ2\tQ3\tQ4" or
// "A\tB\tC", then "\tM11" ... "\tM33".
void AppendColumnNames(TDirection direction, TResultOptions options, std::string& out);

}  // namespace rotavix::internal
