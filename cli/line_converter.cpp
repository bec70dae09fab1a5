#include "cli/line_converter.h"

#include <array>

#include "platform/exceptions.h"
#include "platform/math_error_report.h"
#include "rotation/euler_to_quaternion.h"
#include "rotation/quaternion_to_euler.h"

namespace rotavix::cli {
namespace {

// Domain-error reports become extra fields of the current output line.
void AppendReport(void* context, std::string_view text) {
    auto& out = *static_cast<std::string*>(context);
    out += '\t';
    out += text;
}

}  // namespace

void TLineConverter::ConvertFields(std::span<const std::string_view> texts, std::string& out) {
    const std::size_t lineStart = out.size();
    std::string reports;
    TScopedMathErrorHook hook({&AppendReport, &reports});
    bool first = true;
    auto append = [&](std::string_view text) {
        if (!first) out += '\t';
        first = false;
        out += text;
    };
    try {
        if (Direction == TDirection::ToQuaternion) {
            std::array<std::string_view, 3> angles{};
            for (std::size_t i = 0; i < texts.size() && i < angles.size(); ++i) angles[i] = texts[i];
            EulerToQuaternion(State, AngleText, QuatText, angles, append);
        } else {
            std::array<std::string_view, 4> components{};
            for (std::size_t i = 0; i < texts.size() && i < components.size(); ++i) components[i] = texts[i];
            TVerdict verdict = QuaternionToEuler(State, QuatText, AngleText, components, [](TVerdict) {}, append);
            if (verdict == TVerdict::Rejected) out += "rejected";
        }
        out += reports;
    } catch (const Exception& e) {
        out.resize(lineStart);
        out += "error: ";
        out += e.Message;
    }
}

void TLineConverter::ConvertLine(std::string_view line, std::string& out) {
    const std::size_t limit = FieldCount(Direction);
    std::array<std::string_view, 4> fields{};
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        std::string_view field = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (count < limit) fields[count] = field;
        ++count;
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (count > limit) {
        out += "error: line has ";
        out += std::to_string(count);
        out += " fields; at most ";
        out += std::to_string(limit);
        out += " expected";
        return;
    }
    ConvertFields(std::span<const std::string_view>(fields.data(), count), out);
}

}  // namespace rotavix::cli
