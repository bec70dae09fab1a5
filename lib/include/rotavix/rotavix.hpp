#pragma once
// Rotavix for C++ (C++17 and later): inline functions over the C interface of
// rotavix/rotavix.h, which states the convention and the rules. Everything
// here is compiled into the calling program, with its own compiler and
// standard-library flags, so no standard-library type crosses into the
// library: a program built with -D_GLIBCXX_USE_CXX11_ABI=0 or
// -D_GLIBCXX_DEBUG links and runs as any other.
//
//   ToQuaternion("30", "45", "60").Texts   -> " 0.82236", " 0.36042", " 0.43968", " 0.02226"
//   ToQuaternion(-150, -30, 90)            -> Reports {"sqrt: DOMAIN error"}, Texts[1] "    +NAN"
//   ToQuaternion("1e39", "0", "0")         -> Outcome Fault, Fault "Floating point overflow"
//   ToEuler("0.70711", "0", "0.70711", "0") -> "    +NAN", "  90.000", "    +NAN", two "atan2: DOMAIN error"
//   ToEuler(1, 1, 1, 1)                    -> Outcome Rejected (squared length 4)
//
// Faults are values, never exceptions; only running out of memory throws
// (std::bad_alloc), and a batch's arrays of the wrong sizes
// (std::invalid_argument).

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rotavix/rotavix.h"

namespace rotavix {

// The library's version, "1.2.0".
inline const char* LibraryVersion() noexcept { return rotavix_version(); }

enum class TOutcome : std::uint8_t {
    Converted = ROTAVIX_CONVERTED,  // results are in Texts and the values
    Rejected = ROTAVIX_REJECTED,    // ToEuler only: the squared length lies outside [0.95, 1.05]
    Fault = ROTAVIX_FAULT,          // the conversion stopped; Fault holds the message
};

// Euler angles to quaternion. Outcome is Converted or Fault.
struct TQuaternionResult {
    TOutcome Outcome = TOutcome::Converted;
    std::array<std::string, 4> Texts;   // Q1 .. Q4 as the window shows them; empty after a fault
    std::array<float, 4> Quaternion{};  // Q1 .. Q4; NaN after a fault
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
    std::array<float, 3> Angles{};      // A, B, C in degrees; NaN unless Converted
    std::array<float, 4> Quaternion{};  // Q1 .. Q4 as stored from the input
    std::array<float, 9> Matrix{};      // of the unnormalised components; zero unless computed
    std::vector<std::string> Reports;   // "atan2: DOMAIN error" per report (gimbal lock gives two)
    std::string Fault;
};

namespace detail {

inline void Check(int status) {
    if (status == ROTAVIX_OUT_OF_MEMORY) throw std::bad_alloc();
    if (status != ROTAVIX_OK) throw std::invalid_argument("rotavix: invalid argument");
}

template <std::size_t N>
void CopyArray(std::array<float, N>& to, const float (&from)[N]) {
    for (std::size_t i = 0; i < N; ++i) to[i] = from[i];
}

template <class Result, class CResult>
void CopyCommon(Result& result, const CResult& c) {
    result.Outcome = static_cast<TOutcome>(c.outcome);
    for (std::size_t i = 0; i < result.Texts.size(); ++i) result.Texts[i] = c.texts[i];
    CopyArray(result.Quaternion, c.quaternion);
    CopyArray(result.Angles, c.angles);
    CopyArray(result.Matrix, c.matrix);
    for (int i = 0; i < c.report_count; ++i) result.Reports.emplace_back(rotavix_report_text(c.reports[i]));
    result.Fault = rotavix_fault_text(c.fault);
}

template <std::size_t N>
struct TTexts {
    std::array<const char*, N> Data;
    std::array<std::size_t, N> Sizes;
    explicit TTexts(const std::array<std::string_view, N>& texts) {
        for (std::size_t i = 0; i < N; ++i) Data[i] = texts[i].data(), Sizes[i] = texts[i].size();
    }
};

inline TQuaternionResult QuaternionResultOf(const rotavix_quaternion_result& c) {
    TQuaternionResult result;
    CopyCommon(result, c);
    return result;
}

inline TEulerResult EulerResultOf(const rotavix_euler_result& c) {
    TEulerResult result;
    CopyCommon(result, c);
    return result;
}

}  // namespace detail

inline TQuaternionResult ToQuaternion(std::string_view a, std::string_view b, std::string_view c) {
    const detail::TTexts<3> texts({a, b, c});
    rotavix_quaternion_result result;
    detail::Check(rotavix_to_quaternion_texts(texts.Data.data(), texts.Sizes.data(), 0, &result));
    return detail::QuaternionResultOf(result);
}

inline TQuaternionResult ToQuaternion(double a, double b, double c) {
    const double angles[3] = {a, b, c};
    rotavix_quaternion_result result;
    detail::Check(rotavix_to_quaternion(angles, 0, &result));
    return detail::QuaternionResultOf(result);
}

inline TEulerResult ToEuler(std::string_view q1, std::string_view q2, std::string_view q3, std::string_view q4) {
    const detail::TTexts<4> texts({q1, q2, q3, q4});
    rotavix_euler_result result;
    detail::Check(rotavix_to_euler_texts(texts.Data.data(), texts.Sizes.data(), 0, &result));
    return detail::EulerResultOf(result);
}

inline TEulerResult ToEuler(double q1, double q2, double q3, double q4) {
    const double quaternion[4] = {q1, q2, q3, q4};
    rotavix_euler_result result;
    detail::Check(rotavix_to_euler(quaternion, 0, &result));
    return detail::EulerResultOf(result);
}

// Many conversions from numbers at once, row by row, each row exactly as the
// single conversion from numbers. Arrays are row-major: ToQuaternions reads
// rows of A, B, C and writes rows of Q1..Q4; ToEulers the reverse.
struct TBatchOptions {
    bool ScalarLast = false;  // quaternion rows are x, y, z, w (Q2 Q3 Q4 Q1), in and out
    unsigned Threads = 0;     // 0: every core the process may run on (counted once per process);
                              // N: at most N threads. A thread gets at least BatchRowsPerThread
                              // rows, so a smaller batch runs on the calling thread.
};
inline constexpr std::size_t BatchRowsPerThread = ROTAVIX_ROWS_PER_THREAD;

// Per-row flags; 0 for a row converted without a report. A row that is not
// converted is all NaN in the output, but NaN does not mark it: "+NAN" is a
// real result, e.g. at gimbal lock. Rejected comes only from ToEulers; a
// reported row that converted stays converted.
inline constexpr std::uint8_t RowRejected = ROTAVIX_ROW_REJECTED;
inline constexpr std::uint8_t RowFault = ROTAVIX_ROW_FAULT;
inline constexpr std::uint8_t RowReported = ROTAVIX_ROW_REPORTED;
inline constexpr std::size_t MaxReports = ROTAVIX_MAX_REPORTS;

// A contiguous array the caller owns: a pointer and a size, from a
// std::vector, std::array, std::span or a built-in array.
template <class T>
class TArrayRef {
public:
    TArrayRef() = default;
    TArrayRef(T* data, std::size_t size) : Data(data), Size(size) {}
    template <class Container, class = std::enable_if_t<std::is_convertible_v<
                                   decltype(std::data(std::declval<Container&>())), T*>>>
    TArrayRef(Container&& container) : Data(std::data(container)), Size(std::size(container)) {}
    T* data() const { return Data; }
    std::size_t size() const { return Size; }

private:
    T* Data = nullptr;
    std::size_t Size = 0;
};

struct TRowText {
    std::size_t Row;
    std::string Text;
};

struct TBatchNotes {
    std::vector<TRowText> Reports;  // every domain report, by ascending row, each row's in order
    std::vector<TRowText> Faults;   // the fault message of every faulting row, by ascending row
};

namespace detail {

using TBatchFunction = int (*)(std::size_t, const double*, float*, unsigned char*, unsigned char*, unsigned char*,
                               unsigned, unsigned);

inline std::size_t RowCount(std::size_t inputs, std::size_t outputs, std::size_t flags, std::size_t inWidth,
                            std::size_t outWidth) {
    if (inputs % inWidth != 0 || outputs != inputs / inWidth * outWidth || flags != inputs / inWidth)
        throw std::invalid_argument("rotavix: batch array sizes do not match");
    return flags;
}

inline unsigned OptionsOf(const TBatchOptions& options) { return options.ScalarLast ? ROTAVIX_SCALAR_LAST : 0u; }

inline TBatchNotes Batch(TBatchFunction convert, std::size_t inWidth, std::size_t outWidth,
                         TArrayRef<const double> input, TArrayRef<float> output, TArrayRef<std::uint8_t> flags,
                         const TBatchOptions& options) {
    const std::size_t rows = RowCount(input.size(), output.size(), flags.size(), inWidth, outWidth);
    std::vector<unsigned char> reports(rows * MaxReports), faults(rows);
    Check(convert(rows, input.data(), output.data(), flags.data(), reports.data(), faults.data(), OptionsOf(options),
                  options.Threads));
    TBatchNotes notes;
    for (std::size_t row = 0; row < rows; ++row) {
        if ((flags.data()[row] & (RowReported | RowFault)) == 0) continue;
        for (std::size_t slot = 0; slot < MaxReports && reports[row * MaxReports + slot] != 0; ++slot)
            notes.Reports.push_back({row, rotavix_report_text(reports[row * MaxReports + slot])});
        if (faults[row] != 0) notes.Faults.push_back({row, rotavix_fault_text(faults[row])});
    }
    return notes;
}

}  // namespace detail

// angles.size() must be a multiple of 3 (n rows), quaternions.size() 4 * n and
// flags.size() n; otherwise std::invalid_argument. A fault in one row never
// stops the others.
inline TBatchNotes ToQuaternions(TArrayRef<const double> angles, TArrayRef<float> quaternions,
                                 TArrayRef<std::uint8_t> flags, const TBatchOptions& options = {}) {
    return detail::Batch(&rotavix_to_quaternions, 3, 4, angles, quaternions, flags, options);
}

// quaternions.size() must be a multiple of 4 (n rows), angles.size() 3 * n and
// flags.size() n.
inline TBatchNotes ToEulers(TArrayRef<const double> quaternions, TArrayRef<float> angles,
                            TArrayRef<std::uint8_t> flags, const TBatchOptions& options = {}) {
    return detail::Batch(&rotavix_to_eulers, 4, 3, quaternions, angles, flags, options);
}

}  // namespace rotavix
