// The single conversions of the C interface: each call owns its record and
// text buffers, collects the domain reports as codes through the calling
// thread's hook (put back on return), keeps the caller's floating-point state
// and errno, and turns a fault into its code. The texts are the results
// writer's, each copied into its column's buffer as it is handed over.

#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <string_view>

#include "base/exceptions.h"
#include "base/math_error_report.h"
#include "lib/caller_state.h"
#include "lib/result_codes.h"
#include "rotavix/rotavix.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/quaternion_to_euler.h"
#include "rotation/results_writer.h"

namespace rotavix::internal {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

struct TReportSlots {
    unsigned char* Codes;
    int& Count;
};

void CollectReport(void* context, std::string_view text) {
    auto& slots = *static_cast<TReportSlots*>(context);
    if (slots.Count < ROTAVIX_MAX_REPORTS) slots.Codes[slots.Count++] = ReportCode(text);
}

// Runs convert with the reports collected into result and the caller's state
// kept; a fault ends convert and sets result's outcome and fault code.
template <class CResult, class Convert>
int Guarded(CResult& result, Convert&& convert) noexcept {
    const TCallerState caller;
    TReportSlots slots{result.reports, result.report_count};
    const TScopedMathErrorHook hook({&CollectReport, &slots});
    TFaultKind fault = TFaultKind::None;
    try {
        convert();
    } catch (const EInvalidOp&) {
        fault = TFaultKind::InvalidOp;
    } catch (const EZeroDivide&) {
        fault = TFaultKind::ZeroDivide;
    } catch (const EOverflow&) {
        fault = TFaultKind::Overflow;
    } catch (const std::bad_alloc&) {
        return ROTAVIX_OUT_OF_MEMORY;
    }
    if (fault != TFaultKind::None) {
        result.outcome = ROTAVIX_FAULT;
        result.fault = FaultCode(fault);
    }
    return ROTAVIX_OK;
}

template <std::size_t N>
void CopyValues(float (&to)[N], const std::array<float, N>& from) {
    for (std::size_t i = 0; i < N; ++i) to[i] = from[i];
}

// The texts of the call: NUL-terminated, or of the given lengths; NULL is "".
template <std::size_t N>
std::array<std::string_view, N> TextsOf(const char* const texts[], const size_t lengths[]) {
    std::array<std::string_view, N> views;
    for (std::size_t i = 0; i < N; ++i)
        if (texts[i] != nullptr) views[i] = lengths ? std::string_view(texts[i], lengths[i]) : std::string_view(texts[i]);
    return views;
}

// Euler angles to quaternion by convert, which stores the angles and hands
// over the four component texts in the order Q1 .. Q4.
template <class Convert>
int ToQuaternionBy(unsigned options, rotavix_quaternion_result& result, Convert&& convert) noexcept {
    result = {};
    result.outcome = ROTAVIX_CONVERTED;
    TConversion conversion;
    const bool scalarLast = (options & ROTAVIX_SCALAR_LAST) != 0;
    const int status = Guarded(result, [&] {
        static constexpr std::array<std::size_t, 4> ScalarFirst = ComponentColumns(false);
        static constexpr std::array<std::size_t, 4> ScalarLast = ComponentColumns(true);
        const std::array<std::size_t, 4>& columnOf = scalarLast ? ScalarLast : ScalarFirst;
        std::size_t component = 0;
        convert(conversion, [&](std::string_view text) { CopyText(text, result.texts[columnOf[component++]]); });
    });
    if (status != ROTAVIX_OK) return status;
    const bool converted = result.outcome == ROTAVIX_CONVERTED;
    CopyValues(result.quaternion,
               converted ? ToColumns(QuaternionOf(conversion.State), scalarLast) : std::array{NaN, NaN, NaN, NaN});
    CopyValues(result.angles, DegreesOf(conversion.State));
    CopyValues(result.matrix, MatrixOf(conversion.State));
    return ROTAVIX_OK;
}

// Quaternion to Euler angles by convert, which stores the components (Q1 ..
// Q4), hands over the three angle texts and returns the verdict.
template <class Convert>
int ToEulerBy(unsigned options, rotavix_euler_result& result, Convert&& convert) noexcept {
    result = {};
    result.outcome = ROTAVIX_CONVERTED;
    TConversion conversion;
    TVerdict verdict = TVerdict::Rejected;
    const int status = Guarded(result, [&] {
        std::size_t next = 0;
        verdict = convert(conversion, [&](std::string_view text) { CopyText(text, result.texts[next++]); });
    });
    if (status != ROTAVIX_OK) return status;
    if (result.outcome == ROTAVIX_CONVERTED && verdict == TVerdict::Rejected) result.outcome = ROTAVIX_REJECTED;
    const bool converted = result.outcome == ROTAVIX_CONVERTED;
    CopyValues(result.angles, converted ? ResultAnglesOf(conversion.State) : std::array{NaN, NaN, NaN});
    CopyValues(result.quaternion, ToColumns(QuaternionOf(conversion.State), (options & ROTAVIX_SCALAR_LAST) != 0));
    CopyValues(result.matrix, MatrixOf(conversion.State));
    return ROTAVIX_OK;
}

}  // namespace
}  // namespace rotavix::internal

using namespace rotavix::internal;

extern "C" {

const char* rotavix_version(void) { return ROTAVIX_VERSION; }

const char* rotavix_report_text(int code) {
    return code >= 0 && code < static_cast<int>(std::size(ReportTexts)) ? ReportTexts[code] : nullptr;
}

const char* rotavix_fault_text(int code) {
    return code >= 0 && code <= static_cast<int>(TFaultKind::Overflow) ? FaultMessage(static_cast<TFaultKind>(code))
                                                                      : nullptr;
}

int rotavix_to_quaternion(const double angles[3], unsigned options, rotavix_quaternion_result* result) {
    if (angles == nullptr || result == nullptr) return ROTAVIX_INVALID_ARGUMENT;
    const std::array<TFieldReading, 3> numbers = {angles[0], angles[1], angles[2]};
    return ToQuaternionBy(options, *result, [&](TConversion& conversion, TTextSink texts) {
        EulerToQuaternion(conversion, numbers);
        WriteResults(conversion, TDirection::ToQuaternion, {}, texts);
    });
}

int rotavix_to_quaternion_texts(const char* const texts[3], const size_t lengths[3], unsigned options,
                                rotavix_quaternion_result* result) {
    if (texts == nullptr || result == nullptr) return ROTAVIX_INVALID_ARGUMENT;
    const std::array<std::string_view, 3> angles = TextsOf<3>(texts, lengths);
    return ToQuaternionBy(options, *result, [&](TConversion& conversion, TTextSink components) {
        EulerToQuaternion(conversion, angles, components);
    });
}

int rotavix_to_euler(const double quaternion[4], unsigned options, rotavix_euler_result* result) {
    if (quaternion == nullptr || result == nullptr) return ROTAVIX_INVALID_ARGUMENT;
    const std::array<TFieldReading, 4> columns = {quaternion[0], quaternion[1], quaternion[2], quaternion[3]};
    const std::array<TFieldReading, 4> components = FromColumns(columns, (options & ROTAVIX_SCALAR_LAST) != 0);
    return ToEulerBy(options, *result, [&](TConversion& conversion, TTextSink texts) {
        const TVerdict verdict = QuaternionToEuler(conversion, components);
        if (verdict == TVerdict::Accepted) WriteResults(conversion, TDirection::ToEuler, {}, texts);
        return verdict;
    });
}

int rotavix_to_euler_texts(const char* const texts[4], const size_t lengths[4], unsigned options,
                           rotavix_euler_result* result) {
    if (texts == nullptr || result == nullptr) return ROTAVIX_INVALID_ARGUMENT;
    const std::array<std::string_view, 4> components =
        FromColumns(TextsOf<4>(texts, lengths), (options & ROTAVIX_SCALAR_LAST) != 0);
    return ToEulerBy(options, *result, [&](TConversion& conversion, TTextSink angles) {
        return QuaternionToEuler(conversion, components, [](TVerdict) {}, angles);
    });
}

}  // extern "C"
