// The single conversions: each call owns its record and text buffers, collects
// the domain reports through the calling thread's hook (put back on return)
// and turns a fault into a value.

#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/math_error_report.h"
#include "lib/caller_state.h"
#include "rotavix/rotavix.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/quaternion_to_euler.h"
#include "rotation/results_writer.h"

namespace rotavix {
namespace {

void CollectReport(void* context, std::string_view text) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(text);
}

// Runs convert with the reports collected into reports and the caller's state
// kept; returns the fault's message, or an empty text when there was none.
template <class Convert>
std::string Guarded(std::vector<std::string>& reports, Convert&& convert) {
    const lib::TCallerState caller;
    const TScopedMathErrorHook hook({&CollectReport, &reports});
    try {
        convert();
    } catch (const EMathError& fault) {
        return fault.Message;
    }
    return {};
}

TQuaternionResult QuaternionResult(const TConversion& conversion, TQuaternionResult result) {
    if (!result.Fault.empty()) result.Outcome = TOutcome::Fault;
    result.Quaternion = QuaternionOf(conversion.State);
    result.Angles = DegreesOf(conversion.State);
    result.Matrix = MatrixOf(conversion.State);
    return result;
}

TEulerResult EulerResult(const TConversion& conversion, TVerdict verdict, TEulerResult result) {
    if (!result.Fault.empty())
        result.Outcome = TOutcome::Fault;
    else if (verdict == TVerdict::Rejected)
        result.Outcome = TOutcome::Rejected;
    result.Angles = ResultAnglesOf(conversion.State);
    result.Quaternion = QuaternionOf(conversion.State);
    result.Matrix = MatrixOf(conversion.State);
    return result;
}

// Euler angles to quaternion by convert, which stores the angles and hands
// the result texts, written by WriteResults, to its sink.
template <class Convert>
TQuaternionResult ToQuaternionBy(Convert&& convert) {
    TConversion conversion;
    TQuaternionResult result;
    std::size_t next = 0;
    result.Fault = Guarded(result.Reports, [&] {
        convert(conversion, [&](std::string_view text) { result.Texts[next++] = text; });
    });
    return QuaternionResult(conversion, std::move(result));
}

// Quaternion to Euler angles by convert, which returns the verdict.
template <class Convert>
TEulerResult ToEulerBy(Convert&& convert) {
    TConversion conversion;
    TEulerResult result;
    TVerdict verdict = TVerdict::Rejected;
    std::size_t next = 0;
    result.Fault = Guarded(result.Reports, [&] {
        verdict = convert(conversion, [&](std::string_view text) { result.Texts[next++] = text; });
    });
    return EulerResult(conversion, verdict, std::move(result));
}

}  // namespace

const char* LibraryVersion() noexcept { return ROTAVIX_VERSION; }

TQuaternionResult ToQuaternion(std::string_view a, std::string_view b, std::string_view c) {
    return ToQuaternionBy([&](TConversion& conversion, TTextSink texts) { EulerToQuaternion(conversion, {a, b, c}, texts); });
}

TQuaternionResult ToQuaternion(double a, double b, double c) {
    return ToQuaternionBy([&](TConversion& conversion, TTextSink texts) {
        EulerToQuaternion(conversion, {a, b, c});
        WriteResults(conversion, TDirection::ToQuaternion, {}, texts);
    });
}

TEulerResult ToEuler(std::string_view q1, std::string_view q2, std::string_view q3, std::string_view q4) {
    return ToEulerBy([&](TConversion& conversion, TTextSink texts) {
        return QuaternionToEuler(conversion, {q1, q2, q3, q4}, [](TVerdict) {}, texts);
    });
}

TEulerResult ToEuler(double q1, double q2, double q3, double q4) {
    return ToEulerBy([&](TConversion& conversion, TTextSink texts) {
        const TVerdict verdict = QuaternionToEuler(conversion, {q1, q2, q3, q4});
        if (verdict == TVerdict::Accepted) WriteResults(conversion, TDirection::ToEuler, {}, texts);
        return verdict;
    });
}

}  // namespace rotavix
