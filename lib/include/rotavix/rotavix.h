#pragma once
// Rotavix as a library: the conversions of the Rotavix window and of
// rotavix-convert, with the same digits, for other programs.
//
// Convention: R = Rz(A) * Ry(B) * Rx(C), intrinsic rotations Z-Y'-X'', angles
// in degrees: A about Z, B about Y, C about X. Q1 is the scalar part of the
// quaternion, Q2, Q3, Q4 are x, y, z. Every value is held as a 32-bit float
// and every step is computed inside the library in x87 extended precision, so
// results depend neither on how the calling program was compiled (this header
// does no arithmetic; -ffast-math in the caller changes nothing) nor on the
// caller's floating-point environment: each call runs under its own modes and
// gives the caller's back as it found them (x87 control and status words,
// MXCSR), and errno too.
//
// Every function may be called from any number of threads at once: calls
// share no state. Faults of a conversion (an invalid operation on a NaN, an
// overflow storing a number as a float) are returned as values, never thrown;
// only running out of memory throws (std::bad_alloc).
//
// Two ways in:
//   from texts    each text is read exactly as the window reads a field:
//                 "1,5" is 1.5, "+NAN" a NaN, anything that is no number 0;
//   from numbers  each double takes the place of the value that reading a
//                 text yields, then is stored as a float by the same rule
//                 (nearest; a finite magnitude of 2^128 * (1 - 2^-25) or more
//                 is an overflow fault).
// Result texts are exactly the window's: "%8.5f" for quaternion components,
// "%8.3f" for angles, "    +NAN" for a NaN.
//
//   ToQuaternion("30", "45", "60").Texts   -> " 0.82236", " 0.36042", " 0.43968", " 0.02226"
//   ToQuaternion(-150, -30, 90)            -> Reports {"sqrt: DOMAIN error"}, Texts[1] "    +NAN"
//   ToQuaternion("1e39", "0", "0")         -> Outcome Fault, Fault "Floating point overflow"
//   ToEuler("0.70711", "0", "0.70711", "0") -> "    +NAN", "  90.000", "    +NAN", two "atan2: DOMAIN error"
//   ToEuler(1, 1, 1, 1)                    -> Outcome Rejected (squared length 4)

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rotavix {

// The library's version, "1.2.0".
const char* LibraryVersion() noexcept;

enum class TOutcome : std::uint8_t {
    Converted,  // results are in Texts and the values
    Rejected,   // ToEuler only: the squared length lies outside [0.95, 1.05]
    Fault,      // the conversion stopped; Fault holds the message
};

// Euler angles to quaternion. Outcome is Converted or Fault.
struct TQuaternionResult {
    TOutcome Outcome = TOutcome::Converted;
    std::array<std::string, 4> Texts;   // Q1 .. Q4 as the window shows them; empty after a fault
    std::array<float, 4> Quaternion{};  // Q1 .. Q4
    std::array<float, 3> Angles{};      // A, B, C as stored from the input, in degrees
    std::array<float, 9> Matrix{};      // M11 M12 M13 M21 M22 M23 M31 M32 M33
    std::vector<std::string> Reports;   // "sqrt: DOMAIN error" per negative radicand, in order
    std::string Fault;                  // "Invalid floating point operation" or "Floating point overflow"
};

// Quaternion to Euler angles. Outcome is Converted (the quaternion was
// accepted), Rejected or Fault. A and C lie in [-180, 180], B in [-90, 90].
struct TEulerResult {
    TOutcome Outcome = TOutcome::Converted;
    std::array<std::string, 3> Texts;   // A, B, C as the window shows them; empty unless Converted
    std::array<float, 3> Angles{};      // A, B, C in degrees
    std::array<float, 4> Quaternion{};  // Q1 .. Q4 as stored from the input
    std::array<float, 9> Matrix{};      // of the unnormalised components; zero unless computed
    std::vector<std::string> Reports;   // "atan2: DOMAIN error" per report (gimbal lock gives two)
    std::string Fault;
};
// The values hold what the conversion stored; after a fault, the fields it
// stored before the fault, the others zero.

TQuaternionResult ToQuaternion(std::string_view a, std::string_view b, std::string_view c);
TQuaternionResult ToQuaternion(double a, double b, double c);
TEulerResult ToEuler(std::string_view q1, std::string_view q2, std::string_view q3, std::string_view q4);
TEulerResult ToEuler(double q1, double q2, double q3, double q4);

// Many conversions from numbers at once, row by row, each row exactly as the
// single conversion from numbers. Arrays are row-major: ToQuaternions reads
// rows of A, B, C and writes rows of Q1..Q4; ToEulers the reverse.
struct TBatchOptions {
    bool ScalarLast = false;  // quaternion rows are x, y, z, w (Q2 Q3 Q4 Q1), in and out
    unsigned Threads = 0;     // 0: every core the process may run on (counted once per process);
                              // N: at most N threads. A thread gets at least BatchRowsPerThread
                              // rows, so a smaller batch runs on the calling thread.
};
inline constexpr std::size_t BatchRowsPerThread = 4096;

// Per-row flags; 0 for a converted row. A row that is not converted is all
// NaN in the output, but NaN does not mark it: "+NAN" is a real result, e.g.
// at gimbal lock. Rejected comes only from ToEulers.
inline constexpr std::uint8_t RowRejected = 1;
inline constexpr std::uint8_t RowFault = 2;

struct TRowText {
    std::size_t Row;
    std::string Text;
};

struct TBatchNotes {
    std::vector<TRowText> Reports;  // every domain report, by ascending row, each row's in order
    std::vector<TRowText> Faults;   // the fault message of every faulting row, by ascending row
};

// angles.size() must be a multiple of 3 (n rows), quaternions.size() 4 * n and
// flags.size() n; otherwise std::invalid_argument. A fault in one row never
// stops the others.
TBatchNotes ToQuaternions(std::span<const double> angles, std::span<float> quaternions,
                          std::span<std::uint8_t> flags, const TBatchOptions& options = {});
// quaternions.size() must be a multiple of 4 (n rows), angles.size() 3 * n and
// flags.size() n.
TBatchNotes ToEulers(std::span<const double> quaternions, std::span<float> angles, std::span<std::uint8_t> flags,
                     const TBatchOptions& options = {});

}  // namespace rotavix
