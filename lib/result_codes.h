#pragma once
// The codes of the C interface for what the core gives as texts and kinds: a
// domain report's text ("sqrt: DOMAIN error") and a fault's kind, and the
// result texts copied into the fixed buffers of a result.

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "base/exceptions.h"
#include "fieldtext/field_text.h"
#include "rotavix/rotavix.h"

namespace rotavix::internal {

// Indexed by report code; the texts ReportMathError builds for sqrt and atan2.
inline constexpr const char* ReportTexts[] = {"", "sqrt: DOMAIN error", "atan2: DOMAIN error"};
static_assert(ReportTexts[ROTAVIX_REPORT_SQRT_DOMAIN] == std::string_view("sqrt: DOMAIN error"));
static_assert(ReportTexts[ROTAVIX_REPORT_ATAN2_DOMAIN] == std::string_view("atan2: DOMAIN error"));

// The code of a report text; ROTAVIX_REPORT_NONE for one there is no code
// for, which the math functions never report.
inline unsigned char ReportCode(std::string_view text) {
    for (unsigned char code = 1; code < std::size(ReportTexts); ++code)
        if (text == ReportTexts[code]) return code;
    return ROTAVIX_REPORT_NONE;
}

static_assert(static_cast<int>(TFaultKind::InvalidOp) == ROTAVIX_FAULT_INVALID_OPERATION);
static_assert(static_cast<int>(TFaultKind::ZeroDivide) == ROTAVIX_FAULT_DIVISION_BY_ZERO);
static_assert(static_cast<int>(TFaultKind::Overflow) == ROTAVIX_FAULT_OVERFLOW);
inline int FaultCode(TFaultKind kind) { return static_cast<int>(kind); }

// The longest text the writer prints is the most negative float with the most
// decimals: a sign, the 39 digits of 3.4028235e38, a point and 5 decimals.
inline constexpr std::size_t LongestResultText =
    1 + (std::numeric_limits<float>::max_exponent10 + 1) + 1 + static_cast<std::size_t>(QuatFormat.Decimals);
static_assert(LongestResultText == 46 && LongestResultText < ROTAVIX_TEXT_SIZE);

// Copies a result text into its buffer with its NUL; cut at the buffer's end
// should it ever be longer than the longest the writer prints.
inline void CopyText(std::string_view text, char (&buffer)[ROTAVIX_TEXT_SIZE]) {
    const std::size_t size = std::min(text.size(), sizeof buffer - 1);
    std::memcpy(buffer, text.data(), size);
    buffer[size] = '\0';
}

}  // namespace rotavix::internal
