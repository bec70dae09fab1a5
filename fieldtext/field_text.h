#pragma once
// The field text codec: the only way numbers pass between edit-field texts and
// the rotation record.
//
// Reading accepts a restricted strtod syntax and never refuses a text:
//   ReadFieldNumber("   12.5")  -> 12.5       leading space, TAB, LF, VT, FF, CR skipped
//   ReadFieldNumber("1,5")      -> 1.5        the first comma is a decimal point
//   ReadFieldNumber("1,5,7")    -> 1.5        a later comma ends the number
//   ReadFieldNumber("1,000.5")  -> 1          "1.000.5": the second point ends it
//   ReadFieldNumber(".5"), ("5."), ("1.5e3"), ("2e") -> 0.5, 5, 1500, 2
//   ReadFieldNumber("12abc"), ("0x1F"), ("1 000"), ("1d5") -> 12, 0, 1, 1
//   ReadFieldNumber(""), ("abc"), ("+") -> +0;  ("-"), ("- 5"), ("-inf") -> -0
//   ReadFieldNumber("+INF"), ("-INFINITY") -> +inf, -inf   only after a sign, capitals
//   ReadFieldNumber("+NAN"), ("-NAN") -> quiet NaN with that sign
//   ReadFieldNumber("INF"), ("inf"), ("+inf"), ("+Nan") -> 0
//   ReadFieldNumber("1e400"), ("1e-400") -> +inf, +0
//   ReadFieldNumber("2e4932")   -> throws EOverflow (beyond the extended range)
//   ReadFieldNumber("1e4933"), ("1e-9999") -> +inf, +0 (written exponent beyond 4932)
// The value is rounded to extended, then to double to nearest; from 2^1023 up
// to 2^1024 it is truncated instead, and magnitudes below 2^-1074 become zero.
//
// Writing is printf's "%8.5f" / "%8.3f" on the float widened to double,
// correctly rounded with ties to even, always with '.', never cut:
//   WriteFieldNumber(1, QuatFormat)      -> " 1.00000"
//   WriteFieldNumber(-0, AngleFormat)    -> "  -0.000"
//   WriteFieldNumber(0x1p-6, QuatFormat) -> " 0.01562"   tie to even
//   WriteFieldNumber(-180, QuatFormat)   -> "-180.00000"
//   WriteFieldNumber(NaN, ...)           -> "    +NAN" / "    -NAN" by the sign bit
//   WriteFieldNumber(inf, ...)           -> "    +INF" / "    -INF"
//
// A buffer holds one field's text. It grows to whatever the user typed, so the
// whole text is always read: nothing is cut at a fixed length.

#include <array>
#include <string>
#include <string_view>

namespace rotavix::internal {

using TFieldText = std::string;
using TAngleTexts = std::array<TFieldText, 3>;  // A (EdtRz), B (EdtRy), C (EdtRx)
using TQuatTexts = std::array<TFieldText, 4>;   // EdtQ1 .. EdtQ4

// printf's "%<Width>.<Decimals>f", for Decimals from 0 to 12 (the writer's exact
// arithmetic needs the float's significand times 10^Decimals to fit 64 bits).
struct TFieldFormat {
    int Width;
    int Decimals;
};
inline constexpr TFieldFormat QuatFormat{8, 5};   // "%8.5f"
inline constexpr TFieldFormat AngleFormat{8, 3};  // "%8.3f"

// All three reading steps on one field: the text is copied into buffer, the
// buffer's first comma becomes a point, and the buffer is read by
// ReadFieldText (fieldtext/field_reading.h), whose overflow fault is raised
// here as EOverflow.
double ReadFieldNumber(std::string_view text, TFieldText& buffer);

// The first two steps alone, for a conversion that reads a group in passes.
void CopyFieldText(std::string_view text, TFieldText& buffer);
void FoldDecimalComma(TFieldText& buffer);

// Formats value into buffer and returns the buffer's text.
std::string_view WriteFieldNumber(float value, TFieldText& buffer, TFieldFormat format);

}  // namespace rotavix::internal
