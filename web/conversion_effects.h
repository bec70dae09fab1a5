#pragma once
// The window's two conversions as ordered effects, for the web page, which
// plays them back one by one and waits at each box: a domain report comes
// while the fields still show their earlier texts, every result text after
// the reports before it, and a fault ends the list where it arose.
//
//   "-->" 30 45 60        -> Text " 0.82236", Text " 0.36042", Text " 0.43968", Text " 0.02226"
//   "-->" -150 -30 90     -> Report "sqrt: DOMAIN error", Text ..., Text "    +NAN", ...
//   "<--" 2 0 0 0         -> Verdict rejected
//   "<--" +NAN 0 0 0      -> Fault "Invalid floating point operation"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rotation/conversion.h"

namespace rotavix::internal {

struct TEffect {
    enum class TKind {
        Report,   // a math-error box: Text is "sqrt: DOMAIN error" or "atan2: DOMAIN error"
        Verdict,  // "<--" only, before any angle: Accepted or not
        Text,     // the next result text: Q1..Q4 for "-->", A, B, C for "<--"
        Fault,    // the exception that ended the handler: Text is its message
    };
    TKind Kind;
    std::string Text;
    bool Accepted = false;

    bool operator==(const TEffect&) const = default;
};

std::vector<TEffect> EulerToQuaternionEffects(TConversion& conversion, const std::array<std::string_view, 3>& angles);
std::vector<TEffect> QuaternionToEulerEffects(TConversion& conversion,
                                              const std::array<std::string_view, 4>& components);

}  // namespace rotavix::internal
