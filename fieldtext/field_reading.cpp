// Reading a field: the copy and the comma fold, the scanner and the value
// rules, and ReadFieldNumber over them.
//
// The decimal is rounded once to extended, then narrowed to double. The
// software backend and a C library without strtold_l do both steps in
// integer arithmetic (SmallDecimalToDouble for up to 19 digits times 10^-27
// to 10^27, DecimalToExtendedToDouble for the rest); the x87 backend
// otherwise rounds the short ones with one extended operation and the rest
// with strtold_l.
// Both give the nearest extended value, ties to even, so both read alike
// (decimal_to_double.cpp and x87/decimal_to_double.cpp; the build picks one).

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_scan.h"
#include "base/exceptions.h"
#include "fieldtext/decimal_to_double.h"
#include "fieldtext/eight_digits.h"
#include "fieldtext/field_reading.h"

namespace rotavix::internal {
namespace {

constexpr int WrittenExponentLimit = 4932;  // beyond it: infinity or zero, no fault
constexpr int MaxMantissaDigits = 19;       // any 19 digits fit a uint64 exactly

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

namespace detail {

TFieldReading ScanFieldText(std::string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && IsBlank(s[i])) ++i;

    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
        // Infinity and NaN only directly after a sign, in capitals; the rest is
        // ignored. Compared byte by byte: in WebAssembly compare is a call to memcmp.
        constexpr double Inf = std::numeric_limits<double>::infinity();
        const auto word = [&](const char (&w)[4]) {
            return n - i >= 3 && s[i] == w[0] && s[i + 1] == w[1] && s[i + 2] == w[2];
        };
        if (word("INF")) return {negative ? -Inf : Inf, TFieldFault::None, i + 3};
        if (word("NAN")) return {negative ? -__builtin_nan("") : __builtin_nan(""), TFieldFault::None, i + 3};
    }
    const double zero = negative ? -0.0 : 0.0;

    // Significand: digits with at most one point, '.' or the text's first
    // comma (no comma comes before it). The first 19 significant digits go
    // into mantissa; scale is the power of ten of its last digit.
    const std::size_t start = i;
    std::uint64_t mantissa = 0;
    int mantissaDigits = 0;
    long scale = 0;
    std::size_t comma = std::string_view::npos;  // the point's place, when it is a comma
    bool anyDigit = false, dropped = false, point = false;
    for (; i < n; ++i) {
        // Eight digits at once: all into mantissa where all eight are
        // significant and fit, or past its 19 digits only as nonzero or not.
        if (n - i >= 8 && (mantissaDigits >= MaxMantissaDigits ||
                           (mantissa != 0 && mantissaDigits <= MaxMantissaDigits - 8))) {
            const std::uint64_t eight = LoadEight(s.data() + i);
            if (EightDigits(eight)) {
                anyDigit = true;
                if (mantissaDigits >= MaxMantissaDigits) {
                    dropped |= eight != EightZeros;
                    if (!point) scale += 8;
                } else {
                    mantissa = mantissa * 100000000 + EightDigitValues(eight - EightZeros);
                    mantissaDigits += 8;
                    if (point) scale -= 8;
                }
                i += 7;
                continue;
            }
        }
        char c = s[i];
        if ((c == '.' || c == ',') && !point) {
            point = true;
            if (c == ',') comma = i - start;
            continue;
        }
        if (!IsDigit(c)) break;
        anyDigit = true;
        if (mantissaDigits < MaxMantissaDigits) {
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            if (mantissa != 0) ++mantissaDigits;  // leading zeros are not significant
            if (point) --scale;
        } else {
            if (c != '0') dropped = true;
            if (!point) ++scale;
        }
    }
    if (!anyDigit) return {zero, TFieldFault::None, 0};
    // The long decimal readers take the point as '.'.
    std::string_view significand = s.substr(start, i - start);
    std::string folded;
    if (comma != std::string_view::npos) {
        folded.assign(significand);
        folded[comma] = '.';
        significand = folded;
    }

    // Exponent: 'e' or 'E', an optional sign, digits; without digits it is 0
    // and not part of the number.
    long exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < n && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        const std::size_t digits = j;
        for (; j < n && IsDigit(s[j]); ++j)
            if (exponent <= WrittenExponentLimit) exponent = exponent * 10 + (s[j] - '0');
        if (negativeExponent) exponent = -exponent;
        if (j > digits) i = j;
    }

    if (mantissa == 0 && !dropped) return {zero, TFieldFault::None, i};
    constexpr double Inf = std::numeric_limits<double>::infinity();
    if (exponent > WrittenExponentLimit) return {negative ? -Inf : Inf, TFieldFault::None, i};
    if (exponent < -WrittenExponentLimit) return {zero, TFieldFault::None, i};

    const std::optional<double> magnitude = DecimalToDouble(significand, exponent, mantissa, scale + exponent, dropped);
    if (!magnitude) return {0.0, TFieldFault::Overflow, i};
    return {negative ? -*magnitude : *magnitude, TFieldFault::None, i};
}

}  // namespace detail

void CopyFieldText(std::string_view text, TFieldText& buffer) { buffer.assign(text); }

void FoldDecimalComma(TFieldText& buffer) {
    const char* const text = buffer.data();
    const auto comma = static_cast<std::size_t>(FindFirstOf<','>(text, text + buffer.size()) - text);
    if (comma != buffer.size()) buffer[comma] = '.';
}

double ReadFieldNumber(std::string_view text, TFieldText& buffer) {
    CopyFieldText(text, buffer);
    FoldDecimalComma(buffer);
    const TFieldReading reading = ReadFieldText(buffer, ReadableBytes(buffer));
    if (reading.Fault == TFieldFault::Overflow) throw EOverflow();
    return reading.Value;
}

}  // namespace rotavix::internal
