// The core as the web page and its batch worker call it (embind):
//   convertAngles(a, b, c)           the "-->" handler's effects
//   convertQuaternion(q1, q2, q3, q4) the "<--" handler's effects
//     each a list of {kind: "report" | "verdict" | "text" | "fault", text,
//     accepted (verdict), boxText (fault: the text of the exception box)}
//   convertBatch(direction, scalarLast, matrix, header)
//     rotavix-convert's streaming conversion from the device file
//     /dev/rotavix-in to /dev/rotavix-out, which the worker creates; returns
//     "" or what failed.
// One conversion record serves the page, as the window has one.

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "base/exception_box_text.h"
#include "cli/stream_converter.h"
#include "web/conversion_effects.h"

namespace rotavix::internal {
namespace {

using emscripten::val;

TConversion PageConversion;

val ToJavaScript(const std::vector<TEffect>& effects) {
    static const char* const Kinds[] = {"report", "verdict", "text", "fault"};
    val list = val::array();
    for (const TEffect& effect : effects) {
        val item = val::object();
        item.set("kind", std::string(Kinds[static_cast<int>(effect.Kind)]));
        item.set("text", effect.Text);
        if (effect.Kind == TEffect::TKind::Verdict) item.set("accepted", effect.Accepted);
        if (effect.Kind == TEffect::TKind::Fault) item.set("boxText", ExceptionBoxText(effect.Text));
        list.call<void>("push", item);
    }
    return list;
}

val ConvertAngles(const std::string& a, const std::string& b, const std::string& c) {
    return ToJavaScript(EulerToQuaternionEffects(PageConversion, {a, b, c}));
}

val ConvertQuaternion(const std::string& q1, const std::string& q2, const std::string& q3, const std::string& q4) {
    return ToJavaScript(QuaternionToEulerEffects(PageConversion, {q1, q2, q3, q4}));
}

std::string ConvertBatch(const std::string& direction, bool scalarLast, bool matrix, bool header) {
    TStreamOptions options;
    options.Direction = direction == "to-euler" ? TDirection::ToEuler : TDirection::ToQuaternion;
    options.Convert = {scalarLast, matrix};
    options.Header = header;
    const int in = ::open("/dev/rotavix-in", O_RDONLY);
    const int out = ::open("/dev/rotavix-out", O_WRONLY);
    std::string failure = in < 0 || out < 0 ? "cannot open the batch devices" : ConvertStream(in, out, options);
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    return failure;
}

}  // namespace

EMSCRIPTEN_BINDINGS(rotavix) {
    emscripten::function("convertAngles", &ConvertAngles);
    emscripten::function("convertQuaternion", &ConvertQuaternion);
    emscripten::function("convertBatch", &ConvertBatch);
}

}  // namespace rotavix::internal
