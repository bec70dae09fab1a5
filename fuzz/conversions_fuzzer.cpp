// Both conversions from raw texts. The first byte picks the direction; the
// rest is split at TAB into the field texts. Checked for every input: faults
// are the two known ones, every result text is eight characters, reports are
// the known ones, and a conversion never depends on what the record and the
// buffers held before.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/exceptions.h"
#include "base/math_error_report.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/quaternion_to_euler.h"

namespace {

using namespace rotavix::internal;

void Require(bool condition) {
    if (!condition) std::abort();
}

// The event log of one conversion: texts, reports, the verdict, a fault.
std::vector<std::string> Convert(TConversion& w, bool toEuler, const std::array<std::string_view, 4>& texts) {
    std::vector<std::string> log;
    TScopedMathErrorHook hook({[](void* context, std::string_view report) {
                                   Require(report == "sqrt: DOMAIN error" || report == "atan2: DOMAIN error");
                                   static_cast<std::vector<std::string>*>(context)->emplace_back(report);
                               },
                               &log});
    auto onText = [&](std::string_view text) {
        Require(text.size() == 8);
        log.emplace_back(text);
    };
    try {
        if (toEuler) {
            QuaternionToEuler(w, texts,
                              [&](TVerdict v) { log.emplace_back(v == TVerdict::Accepted ? "accepted" : "rejected"); },
                              onText);
        } else {
            EulerToQuaternion(w, {texts[0], texts[1], texts[2]}, onText);
        }
    } catch (const EInvalidOp& e) {
        log.emplace_back(e.Message);
    } catch (const EOverflow& e) {
        log.emplace_back(e.Message);
    }
    return log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool toEuler = (data[0] & 1) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::array<std::string_view, 4> texts{};
    for (auto& text : texts) {
        const std::size_t tab = rest.find('\t');
        text = rest.substr(0, tab);
        rest = tab == std::string_view::npos ? std::string_view{} : rest.substr(tab + 1);
    }
    static TConversion used;  // keeps whatever earlier inputs left in it
    TConversion fresh;
    Require(Convert(used, toEuler, texts) == Convert(fresh, toEuler, texts));
    return 0;
}
