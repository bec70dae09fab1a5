#include "cli/line_converter.h"

#include <array>

#include "base/exceptions.h"
#include "base/math_error_report.h"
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

// A buffer that held a huge field keeps its capacity; past this it is released.
constexpr std::size_t TrimCapacity = 4096;

void Trim(std::string& text) {
    if (text.capacity() > TrimCapacity) std::string().swap(text);
}

}  // namespace

void TLineConverter::ConvertFields(std::span<const std::string_view> texts, std::string& out) {
    const std::size_t lineStart = out.size();
    Reports.clear();
    TScopedMathErrorHook hook({&AppendReport, &Reports});
    std::size_t index = 0;
    std::string_view scalar;  // with ScalarLast, Q1 is held back to the end of the line
    const bool holdScalar = Options.ScalarLast && Direction == TDirection::ToQuaternion;
    auto append = [&](std::string_view text) {
        if (holdScalar && index == 0) {
            scalar = text;
        } else {
            if (index != (holdScalar ? 1 : 0)) out += '\t';
            out += text;
        }
        ++index;
    };
    try {
        bool converted = true;
        if (Direction == TDirection::ToQuaternion) {
            std::array<std::string_view, 3> angles{};
            for (std::size_t i = 0; i < texts.size() && i < angles.size(); ++i) angles[i] = texts[i];
            EulerToQuaternion(Conversion, angles, append);
            if (holdScalar) (out += '\t') += scalar;  // a view of QuatText[0], still intact
        } else {
            // Input order Q1 Q2 Q3 Q4, or x y z w with ScalarLast.
            const std::array<std::size_t, 4> order =
                Options.ScalarLast ? std::array<std::size_t, 4>{3, 0, 1, 2} : std::array<std::size_t, 4>{0, 1, 2, 3};
            std::array<std::string_view, 4> components{};
            for (std::size_t i = 0; i < components.size(); ++i)
                if (order[i] < texts.size()) components[i] = texts[order[i]];
            TVerdict verdict = QuaternionToEuler(Conversion, components, [](TVerdict) {}, append);
            if (verdict == TVerdict::Rejected) {
                out += "rejected";
                converted = false;
            }
        }
        if (converted && Options.Matrix) AppendMatrix(out);
        out += Reports;
    } catch (const Exception& e) {
        out.resize(lineStart);
        out += "error: ";
        out += e.Message;
    }
}

void TLineConverter::AppendMatrix(std::string& out) {
    const TRotationState& s = Conversion.State;
    for (float entry : {s.M11, s.M12, s.M13, s.M21, s.M22, s.M23, s.M31, s.M32, s.M33}) {
        out += '\t';
        out += WriteFieldNumber(entry, MatrixText, QuatFormat);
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

void TLineConverter::AppendColumnNames(std::string& out) const {
    if (Direction == TDirection::ToEuler)
        out += "A\tB\tC";
    else
        out += Options.ScalarLast ? "Q2\tQ3\tQ4\tQ1" : "Q1\tQ2\tQ3\tQ4";
    if (Options.Matrix) out += "\tM11\tM12\tM13\tM21\tM22\tM23\tM31\tM32\tM33";
}

void TLineConverter::TrimBuffers() {
    for (auto& text : Conversion.AngleText) Trim(text);
    for (auto& text : Conversion.QuatText) Trim(text);
    Trim(Reports);
}

}  // namespace rotavix::cli
