#pragma once
// One conversion per line of text, for the command-line converter.
//
// Output line contract (scripts parse it; fields are TAB-separated):
//   to-quaternion:  Q1 Q2 Q3 Q4 [report ...]     e.g. " 0.35355\t    +NAN\t-0.70711\t-0.61237\tsqrt: DOMAIN error"
//   to-euler:       A B C [report ...]  or  "rejected"
//   a fault:        "error: <message>"           e.g. "error: Invalid floating point operation"
// Each result text is exactly what the window's field would show.
//
// Opt-in variations (TResultOptions, rotation/results_writer.h), none of
// which touches the default line:
//   ScalarLast  quaternions are read and written as x, y, z, w (Q2 Q3 Q4 Q1)
//   Matrix      the nine entries M11 M12 M13 M21 M22 M23 M31 M32 M33 follow the
//               results, before the reports, so that every fixed column keeps its
//               place and only the variable reports trail; "rejected" and
//               "error: ..." lines stay as they are.
//
// Every line takes one road, whatever its fields look like and however it
// arrives: its fields are read where they lie (ReadFieldText), the readings
// go to the conversion, and WriteResults writes what it found.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "fieldtext/field_reading.h"
#include "rotation/conversion.h"
#include "rotation/results_writer.h"

namespace rotavix::internal {

using rotavix::internal::TDirection;

// Number of input texts a conversion takes: 3 angles or 4 components.
constexpr std::size_t FieldCount(TDirection direction) { return direction == TDirection::ToQuaternion ? 3 : 4; }

// The working state of one converter: its own record and text buffers, so that
// converters never share anything.
class TLineConverter {
public:
    explicit TLineConverter(TDirection direction, TResultOptions options = {})
        : Direction(direction), Options(options) {}

    // Appends one output line, without the line end, for the given texts;
    // missing texts are empty. At most FieldCount texts.
    void ConvertFields(std::span<const std::string_view> texts, std::string& out);

    // Splits an input line (no line end) at TAB characters and converts it; a
    // line with too many fields gets an error line instead.
    void ConvertLine(std::string_view line, std::string& out);

    // Converts every line of text, each ended by '\n' but perhaps the last, and
    // appends the output lines, each with its '\n': the same as ConvertLine
    // line by line, except that a CR before a line end is dropped, so that it
    // is never part of the last field. Never inlined, so that it is entered
    // once per chunk: a WebAssembly engine compiles a hot function with its
    // optimizing tier for the calls after that but never replaces the code of
    // a call still running, and inlined up into main (entered once) the loop
    // would run in the baseline code to the end.
    [[gnu::noinline]] void ConvertLines(std::string_view text, std::string& out);

    // Appends the names of the columns this converter writes, TAB-separated,
    // without the line end: "Q1\tQ2\tQ3\tQ4" or "A\tB\tC", then "\tM11" ... "\tM33".
    void AppendColumnNames(std::string& out) const;

    // Gives back the memory of text buffers that a huge field made large.
    void TrimBuffers();

private:
    // A line read, ahead of its conversion in ConvertLines: what its first
    // FieldCount fields read as, in input order (missing ones are empty
    // texts), and how many fields it has. The next line is read while the one
    // before converts, which keeps the processor busy beside the long x87
    // instructions.
    struct TReadLine {
        std::array<TFieldReading, 4> Readings{};
        std::size_t Count = 0;
        const char* End = nullptr;  // its '\n', or the end of the text
    };
    class TLineText;  // the output lines as they are built

    // Reads the line at begin, split at its TABs, up to end or, with
    // AtLineEnd, up to its '\n' (a CR before it is dropped).
    template <bool AtLineEnd>
    void ReadLine(const char* begin, const char* end, TReadLine& line) const;
    // The line's conversion and its output line.
    void Convert(const TReadLine& read, TLineText& line);

    TDirection Direction;
    TResultOptions Options;
    TConversion Conversion;
    std::string Reports;
};

}  // namespace rotavix::internal
