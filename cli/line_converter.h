#pragma once
// One conversion per line of text, for the command-line converter.
//
// Output line contract (scripts parse it; fields are TAB-separated):
//   to-quaternion:  Q1 Q2 Q3 Q4 [report ...]     e.g. " 0.35355\t    +NAN\t-0.70711\t-0.61237\tsqrt: DOMAIN error"
//   to-euler:       A B C [report ...]  or  "rejected"
//   a fault:        "error: <message>"           e.g. "error: Invalid floating point operation"
// Each result text is exactly what the window's field would show.

#include <span>
#include <string>
#include <string_view>

#include "fieldtext/field_text.h"
#include "rotation/rotation_state.h"

namespace rotavix::cli {

enum class TDirection { ToQuaternion, ToEuler };

// Number of input texts a conversion takes: 3 angles or 4 components.
constexpr std::size_t FieldCount(TDirection direction) { return direction == TDirection::ToQuaternion ? 3 : 4; }

// The working state of one converter: its own record and text buffers, so that
// converters never share anything.
class TLineConverter {
public:
    explicit TLineConverter(TDirection direction) : Direction(direction) {}

    // Appends one output line, without the line end, for the given texts;
    // missing texts are empty. At most FieldCount texts.
    void ConvertFields(std::span<const std::string_view> texts, std::string& out);

    // Splits an input line (no line end) at TAB characters and converts it; a
    // line with too many fields gets an error line instead.
    void ConvertLine(std::string_view line, std::string& out);

private:
    TDirection Direction;
    TRotationState State{};
    TAngleTexts AngleText;
    TQuatTexts QuatText;
};

}  // namespace rotavix::cli
