// The effects the web page plays back: their order is what keeps a report's
// box before the fields change and a fault's box where the fault arose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web/conversion_effects.h"

namespace rotavix::internal {

// Found by gtest through the argument's namespace.
void PrintTo(const TEffect& e, std::ostream* out) {
    static const char* const Names[] = {"Report", "Verdict", "Text", "Fault"};
    *out << Names[static_cast<int>(e.Kind)] << "(\"" << e.Text << "\"" << (e.Accepted ? ", accepted" : "") << ")";
}

namespace {

using K = TEffect::TKind;

TEffect Text(const char* text) { return {K::Text, text}; }
TEffect Report(const char* text) { return {K::Report, text}; }
TEffect Fault(const char* text) { return {K::Fault, text}; }
TEffect Verdict(bool accepted) { return {K::Verdict, {}, accepted}; }

TEST(ConversionEffects, EulerToQuaternion) {
    const struct {
        std::array<std::string_view, 3> Angles;
        std::vector<TEffect> Effects;
    } rows[] = {
        {{"30", "45", "60"}, {Text(" 0.82236"), Text(" 0.36042"), Text(" 0.43968"), Text(" 0.02226")}},
        // The report comes before the first component text.
        {{"-150", "-30", "90"},
         {Report("sqrt: DOMAIN error"), Text(" 0.35355"), Text("    +NAN"), Text("-0.70711"), Text("-0.61237")}},
        {{"5.2e17", "0", "0"}, {Fault("Invalid floating point operation")}},
        {{"0", "1e39", "0"}, {Fault("Floating point overflow")}},
    };
    TConversion conversion;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Angles[0]) + " " + std::string(row.Angles[1]));
        EXPECT_EQ(EulerToQuaternionEffects(conversion, row.Angles), row.Effects);
    }
}

TEST(ConversionEffects, QuaternionToEuler) {
    const struct {
        std::array<std::string_view, 4> Components;
        std::vector<TEffect> Effects;
    } rows[] = {
        {{"0,82236", "0.36042", "0.43968", "0.02226"},
         {Verdict(true), Text("  30.000"), Text("  45.000"), Text("  60.000")}},
        {{"", "", "", ""}, {Verdict(false)}},
        // Gimbal lock: both reports after the verdict and before any angle.
        {{"0.70711", "0", "0.70711", "0"},
         {Verdict(true), Report("atan2: DOMAIN error"), Report("atan2: DOMAIN error"), Text("    +NAN"),
          Text("  90.000"), Text("    +NAN")}},
        // A NaN faults at the length test: no verdict, no colour changes.
        {{"+NAN", "0", "0", "0"}, {Fault("Invalid floating point operation")}},
    };
    TConversion conversion;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Components[0]) + " " + std::string(row.Components[2]));
        EXPECT_EQ(QuaternionToEulerEffects(conversion, row.Components), row.Effects);
    }
}

}  // namespace
}  // namespace rotavix::internal
