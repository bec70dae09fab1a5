// Reading a field: the copy and the comma fold, the scanner and the value
// rules, and ReadFieldNumber over them.
//
// The decimal is rounded once to extended, then narrowed to double. The
// software backend and a C library without strtold_l do the first step in
// integer arithmetic (SmallDecimalToExtended for up to 19 digits times 10^-27
// to 10^27, DecimalToExtended for the rest); the x87 backend otherwise rounds
// the short ones with one extended operation and the rest with strtold_l.
// Both give the nearest extended value, ties to even, so both read alike.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_scan.h"
#include "base/exceptions.h"
#include "fieldtext/decimal_to_extended.h"
#include "fieldtext/field_reading.h"

#if !ROTAVIX_SOFTWARE_NUMERICS && ROTAVIX_HAVE_STRTOLD_L
#define ROTAVIX_EXTENDED_READER_X87 1
#include <cstdlib>
#include <cstring>
#include <locale.h>
#endif

namespace rotavix {
namespace {

constexpr int WrittenExponentLimit = 4932;  // beyond it: infinity or zero, no fault
constexpr int MaxMantissaDigits = 19;       // any 19 digits fit a uint64 exactly

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int MaxExactPower = detail::MaxExactPower;

#if ROTAVIX_EXTENDED_READER_X87

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

// glibc's strtold_l rounds the decimal correctly to extended, in the C locale.
std::optional<TExtendedBits> StrtoldToExtended(std::string_view significand, long exponent) {
    std::string text(significand);
    text += 'e';
    text += std::to_string(exponent);
    const long double value = strtold_l(text.c_str(), nullptr, CLocale());
    if (value == std::numeric_limits<long double>::infinity()) return std::nullopt;
    TExtendedBits bits;  // the first ten bytes of an x87 long double
    std::memcpy(&bits.Significand, &value, sizeof bits.Significand);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&value) + 8, sizeof bits.SignExponent);
    return bits;
}
#endif

// The nearest extended value of a long decimal, nullopt beyond the extended
// range. Its point may be the text's first comma: the readers take a '.'.
std::optional<TExtendedBits> LongDecimalToExtended(std::string_view significand, long exponent) {
    std::string folded;
    if (const std::size_t comma = significand.find(','); comma != std::string_view::npos) {
        folded.assign(significand);
        folded[comma] = '.';
        significand = folded;
    }
#if ROTAVIX_EXTENDED_READER_X87
    return StrtoldToExtended(significand, exponent);
#else
    return DecimalToExtended(significand, exponent);
#endif
}

// A non-negative decimal, significand * 10^exponent, to double by the value
// rules; mantissa holds its first digits and power the power of ten of
// mantissa's last digit; dropped says whether a nonzero digit did not fit.
// nullopt when the value leaves the extended range.
std::optional<double> DecimalToDouble(std::string_view significand, long exponent, std::uint64_t mantissa, long power,
                                      bool dropped) {
    if (!dropped && power >= -MaxExactPower && power <= MaxExactPower) {
#if ROTAVIX_EXTENDED_READER_X87
        // One extended operation on exact operands rounds the decimal once;
        // its result lies between 1e-27 and 1e46, where narrowing to double
        // is plain rounding to nearest. SmallDecimalToExtended does the same.
        return static_cast<double>(detail::ExactlyScaled(mantissa, power));
#else
        return NarrowToDouble(SmallDecimalToExtended(mantissa, static_cast<int>(power)));
#endif
    }
    const std::optional<TExtendedBits> extended = LongDecimalToExtended(significand, exponent);
    if (!extended) return std::nullopt;
    return NarrowToDouble(*extended);
}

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
        // Infinity and NaN only directly after a sign, in capitals; the rest is ignored.
        constexpr double Inf = std::numeric_limits<double>::infinity();
        if (n - i >= 3 && s.compare(i, 3, "INF") == 0) return {negative ? -Inf : Inf, TFieldFault::None, i + 3};
        if (n - i >= 3 && s.compare(i, 3, "NAN") == 0)
            return {negative ? -__builtin_nan("") : __builtin_nan(""), TFieldFault::None, i + 3};
    }
    const double zero = negative ? -0.0 : 0.0;

    // Significand: digits with at most one point, '.' or the text's first
    // comma (no comma comes before it). The first 19 significant digits go
    // into mantissa; scale is the power of ten of its last digit.
    const std::size_t start = i;
    std::uint64_t mantissa = 0;
    int mantissaDigits = 0;
    long scale = 0;
    bool anyDigit = false, dropped = false, point = false;
    for (; i < n; ++i) {
        char c = s[i];
        if ((c == '.' || c == ',') && !point) {
            point = true;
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
    const std::string_view significand = s.substr(start, i - start);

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

}  // namespace rotavix
