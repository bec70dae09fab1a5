/*
 * Holds the texts as compile-time views of string literals, so using them needs no allocation and
 * no start-up order. ROTAVIX_VERSION and ROTAVIX_NUMERICS_NAME have to be macros that expand to
 * string literals, because the compiler joins them with their neighbours. Each text ends in its
 * own line end, so a caller adds none.
 */
#pragma once
// The texts rotavix-convert prints for --help, --version and usage errors.

#include <string_view>

namespace rotavix::internal {

// Names the numeric backend the conversions were built with: x87 or software.
inline constexpr std::string_view VersionText =
    "rotavix-convert " ROTAVIX_VERSION " (numerics: " ROTAVIX_NUMERICS_NAME ")\n";

// The seven spaces line the later forms up under the first, after "usage: ". The values are in
// brackets because leaving them all out selects standard input, and leaving some out gives empty
// texts.
inline constexpr std::string_view UsageText =
    "usage: rotavix-convert to-quaternion [options] [A B C]\n"
    "       rotavix-convert to-euler [options] [Q1 Q2 Q3 Q4]\n"
    "       rotavix-convert --help | --version\n";

// Written by hand, so it has to change together with the code it describes: the options with
// ParseCommandLine, the "rejected" and "error: " lines with TLineConverter::Convert. The 16777216
// is the default TChunkLimits::LineBytes, 16 * 1024 * 1024; the error line takes its number from
// the limits at run time, this text does not. The dots and superscript twos are not ASCII, so
// size() counts more bytes than there are characters.
inline constexpr std::string_view HelpText =
    "Converts a rotation between Euler angles and a quaternion, digit for digit as\n"
    "the Rotavix window does.\n"
    "\n"
    "Convention: R = Rz(A)·Ry(B)·Rx(C), intrinsic rotations Z-Y'-X'', angles in\n"
    "degrees: A about Z, B about Y, C about X. Q1 is the scalar part and Q2, Q3, Q4\n"
    "are x, y, z. to-euler accepts a quaternion whose squared length\n"
    "Q1²+Q2²+Q3²+Q4² lies from 0.95 to 1.05, both ends included, and prints\n"
    "\"rejected\" for any other; it returns A and C in [-180, 180], B in [-90, 90].\n"
    "\n"
    "  to-quaternion A B C     three angles to Q1 Q2 Q3 Q4\n"
    "  to-euler Q1 Q2 Q3 Q4    four components to A B C\n"
    "\n"
    "With values on the command line, converts them once; missing values are empty\n"
    "texts. Without values, converts standard input: one conversion per line, the\n"
    "texts of a line separated by TAB characters.\n"
    "\n"
    "Each conversion prints one line, the result texts joined by TAB exactly as the\n"
    "window's fields show them, then one more field per domain-error report\n"
    "(\"sqrt: DOMAIN error\", \"atan2: DOMAIN error\"). A rejected quaternion prints\n"
    "\"rejected\"; a fault prints \"error: \" and its message; so does a line with too\n"
    "many fields or of more than 16777216 bytes. Every input line gives exactly one\n"
    "output line; a CR before the line end is dropped.\n"
    "\n"
    "Texts are read as the window reads them: a decimal point or a decimal comma,\n"
    "\"+INF\", \"-INF\", \"+NAN\", \"-NAN\"; anything else that is no number reads as 0.\n"
    "A NUL byte ends a field's text, as it ends a C string: the rest of that field\n"
    "is ignored. Bytes are bytes: no encoding is assumed.\n"
    "\n"
    "Options (none changes the default line):\n"
    "  --jobs N       convert on N threads (default: every available core); the\n"
    "                 output is the same, byte for byte, for any N\n"
    "  --scalar-last  read and write quaternions as x, y, z, w (Q2 Q3 Q4 Q1)\n"
    "  --matrix       after the results, before any report, nine more fields: the\n"
    "                 rotation matrix M11 M12 M13 M21 M22 M23 M31 M32 M33 as computed,\n"
    "                 written like the quaternion components\n"
    "  --header       the first input line is a header: instead of converting it,\n"
    "                 print the names of the result columns, \"Q1 Q2 Q3 Q4\" or\n"
    "                 \"A B C\" (Q2 Q3 Q4 Q1 with --scalar-last), then M11 .. M33 with\n"
    "                 --matrix, TAB-separated; standard input only\n"
    "  --             ends the options\n"
    "\n"
    "Exit status: 0 when every line was written, 1 when reading or writing failed\n"
    "(with a message on standard error), 2 for a usage error.\n";

}  // namespace rotavix::internal
