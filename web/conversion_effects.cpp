/*
 * Flattens a conversion's callbacks into one list, so the order of the calls becomes the order of
 * the effects. Both entry points hand a lambda to Record, which hooks the math-error reports,
 * supplies the text callback and catches whatever the conversion throws. The conversion record
 * stays the caller's and is passed through by reference.
 */
#include "web/conversion_effects.h"

#include <exception>

#include "base/exception_box_text.h"
#include "base/math_error_report.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/quaternion_to_euler.h"

namespace rotavix::internal {
namespace {

void RecordReport(void* context, std::string_view text) {
    static_cast<std::vector<TEffect>*>(context)->push_back({TEffect::TKind::Report, std::string(text)});
}

// Runs one conversion with its reports recorded; an exception that ends it
// becomes the last effect, as the window's application object would show it.
template <typename TRun>
std::vector<TEffect> Record(TRun run) {
    std::vector<TEffect> effects;
    // Declared after the list it points to, so it is destroyed before the list.
    const TScopedMathErrorHook hook({&RecordReport, &effects});
    const auto onText = [&effects](std::string_view text) {
        effects.push_back({TEffect::TKind::Text, std::string(text)});
    };
    try {
        run(onText, effects);
    } catch (...) {
        // Effects recorded before the throw stay in the list, and the fault follows them.
        effects.push_back({TEffect::TKind::Fault, FaultMessage(std::current_exception(), TFaultSite::Event)});
    }
    return effects;
}

}  // namespace

std::vector<TEffect> EulerToQuaternionEffects(TConversion& conversion, const std::array<std::string_view, 3>& angles) {
    return Record([&](const auto& onText, std::vector<TEffect>&) { EulerToQuaternion(conversion, angles, onText); });
}

std::vector<TEffect> QuaternionToEulerEffects(TConversion& conversion,
                                              const std::array<std::string_view, 4>& components) {
    return Record([&](const auto& onText, std::vector<TEffect>& effects) {
        QuaternionToEuler(
            conversion, components,
            [&effects](TVerdict verdict) {
                // Every verdict other than Accepted is stored as false.
                effects.push_back({TEffect::TKind::Verdict, {}, verdict == TVerdict::Accepted});
            },
            onText);
    });
}

}  // namespace rotavix::internal
