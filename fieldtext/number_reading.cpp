// Text to double: the scanner and the value rules of field reading.

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

#include "fieldtext/field_text.h"
#include "fieldtext/plain_decimal.h"
#include "base/exceptions.h"

namespace rotavix {
namespace {

constexpr int WrittenExponentLimit = 4932;  // beyond it: infinity or zero, no fault
constexpr int MaxMantissaDigits = 19;       // any 19 digits fit a uint64 exactly
using detail::MaxExactPower;
using detail::PowersOfTen;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Extended to double, for a non-negative magnitude: nearest, except that
// [2^1023, 2^1024) is truncated toward zero and anything below 2^-1074 is 0.
double NarrowToDouble(long double v) {
    if (v >= 0x1p1024L) return std::numeric_limits<double>::infinity();
    if (v >= 0x1p1023L) {
        // Clear the 11 significand bits a double cannot hold: truncation.
        std::uint64_t significand;
        std::memcpy(&significand, &v, sizeof significand);
        significand &= ~std::uint64_t{0x7ff};
        std::memcpy(&v, &significand, sizeof significand);
        return static_cast<double>(v);
    }
    if (v != 0 && v < 0x1p-1074L) return 0.0;
    return static_cast<double>(v);
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

// A text whose digits cannot be handled exactly by one extended operation:
// glibc's strtold_l rounds the decimal correctly to extended, in the C locale.
long double ExtendedFromDecimal(std::string_view significand, long exponent) {
    std::string text(significand);
    text += 'e';
    text += std::to_string(exponent);
    long double value = strtold_l(text.c_str(), nullptr, CLocale());
    if (std::isinf(value)) throw EOverflow();  // the value left the extended range
    return value;
}


}  // namespace

double ConvertFieldBuffer(const TFieldText& buffer) {
#if defined(ROTAVIX_BUFFER_SCAN)
    long double value;
    if (FitsOneLoad(buffer) && detail::ReadPlainDecimal<false>(buffer.data(), buffer.size(), value))
        return static_cast<double>(value);
#endif
    return ConvertFieldText(buffer);
}

double ConvertFieldText(std::string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n && IsBlank(s[i])) ++i;

    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
        // Infinity and NaN only directly after a sign, in capitals; the rest is ignored.
        if (n - i >= 3 && s.compare(i, 3, "INF") == 0)
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        if (n - i >= 3 && s.compare(i, 3, "NAN") == 0)
            return negative ? -__builtin_nan("") : __builtin_nan("");
    }
    const double zero = negative ? -0.0 : 0.0;

    // Significand: digits with at most one '.'. The first 19 significant
    // digits go into mantissa; scale is the power of ten of its last digit.
    const std::size_t start = i;
    std::uint64_t mantissa = 0;
    int mantissaDigits = 0;
    long scale = 0;
    bool anyDigit = false, dropped = false, point = false;
    for (; i < n; ++i) {
        char c = s[i];
        if (c == '.' && !point) {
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
    if (!anyDigit) return zero;
    const std::string_view significand = s.substr(start, i - start);

    // Exponent: 'e' or 'E', an optional sign, digits; without digits it is 0.
    long exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < n && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        for (; j < n && IsDigit(s[j]); ++j)
            if (exponent <= WrittenExponentLimit) exponent = exponent * 10 + (s[j] - '0');
        if (negativeExponent) exponent = -exponent;
    }

    if (mantissa == 0 && !dropped) return zero;
    if (exponent > WrittenExponentLimit) return negative ? -std::numeric_limits<double>::infinity()
                                                         : std::numeric_limits<double>::infinity();
    if (exponent < -WrittenExponentLimit) return zero;

    // Fast path: one extended operation on exact operands rounds the decimal
    // once; its result lies between 1e-27 and 1e46, where narrowing to double
    // is plain rounding to nearest.
    const long power = scale + exponent;
    const double magnitude = !dropped && power >= -MaxExactPower && power <= MaxExactPower
                                 ? detail::ExactlyScaled(mantissa, power)
                                 : NarrowToDouble(ExtendedFromDecimal(significand, exponent));
    return negative ? -magnitude : magnitude;
}

}  // namespace rotavix
