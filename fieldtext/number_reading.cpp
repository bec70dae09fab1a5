// Text to double: the scanner and the value rules of field reading.

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

#include "fieldtext/buffer_scan.h"
#include "fieldtext/field_text.h"
#include "base/exceptions.h"

namespace rotavix {
namespace {

constexpr int WrittenExponentLimit = 4932;  // beyond it: infinity or zero, no fault
constexpr int MaxMantissaDigits = 19;       // any 19 digits fit a uint64 exactly
constexpr int MaxExactPower = 27;           // 10^27 = 2^27 * 5^27 fits a 64-bit significand

constexpr long double PowersOfTen[MaxExactPower + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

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

// mantissa * 10^power rounded once to extended, then to double to nearest:
// one extended operation on exact operands (|power| <= MaxExactPower).
double ExactlyScaled(std::uint64_t mantissa, long power) {
    if (power >= 0) return static_cast<double>(static_cast<long double>(mantissa) * PowersOfTen[power]);
    return static_cast<double>(static_cast<long double>(mantissa) / PowersOfTen[-power]);
}

#if defined(ROTAVIX_BUFFER_SCAN)
using u128 = unsigned __int128;

// The number of the eight digit values in bytes 0..7 of v, byte 0 the most
// significant: pairs first, then the pairs of pairs, in two multiplications.
[[gnu::always_inline]] inline std::uint64_t EightDigitValues(std::uint64_t v) {
    v = v * 10 + (v >> 8);  // byte 2i: 10 * d[2i] + d[2i+1]
    v = ((v & 0x000000ff000000ff) * (100 + (1000000ull << 32)) +
         ((v >> 16) & 0x000000ff000000ff) * (1 + (10000ull << 32))) >> 32;
    return static_cast<std::uint32_t>(v);
}

// The common text: leading blanks, an optional sign, then only digits with
// at most one point (at least one digit), 16 bytes at most, nothing else;
// read without a loop and without a branch on its shape. False for any other
// text, which the scanner reads. The value is the scanner's: the digits as one
// integer, scaled by one extended operation. With FoldComma a comma is a
// point as well, as the first comma of a text is once it is folded; a second
// one, or a comma and a point, make two points, which the scanner reads.
template <bool FoldComma>
bool ReadPlainDecimal(const char* text, std::size_t n, double& value) {
    const __m128i bytes = LoadSixteen(text);
    const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                          _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    const __m128i isBlank = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                         _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('\t' - 1)),
                                                       _mm_cmplt_epi8(bytes, _mm_set1_epi8('\r' + 1))));
    const unsigned inText = TextLanes(n);
    const unsigned digits = static_cast<unsigned>(_mm_movemask_epi8(isDigit)) & inText;
    const unsigned points = (LanesEqual(bytes, '.') | (FoldComma ? LanesEqual(bytes, ',') : 0)) & inText;
    const unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(isBlank));
    if (digits == 0) return false;
    const auto lead = static_cast<std::size_t>(__builtin_ctz(~blanks));  // leading blanks, before the first digit
    const bool negative = text[lead] == '-';
    const std::size_t start = lead + (negative || text[lead] == '+' ? 1 : 0);
    if ((digits | points) != (inText >> start << start) || (points & (points - 1)) != 0) return false;

    // Digit values in the digits' bytes, zero in the blanks' and the sign's;
    // the bytes past the text end up shifted out below.
    const __m128i values = _mm_and_si128(_mm_sub_epi8(bytes, _mm_set1_epi8('0')), isDigit);
    // The digits end at byte n, or n - 1 once the point's byte is closed.
    const int point = points != 0 ? __builtin_ctz(points) : static_cast<int>(n);
    const int end = static_cast<int>(n) - (points != 0 ? 1 : 0);
    const long power = point - end;
    std::uint64_t mantissa;
    if (n <= 8) {
        // One word: the decimals move down one byte over the point, then
        // all digits move up to end in byte 7.
        auto word = static_cast<std::uint64_t>(_mm_cvtsi128_si64(values));
        if (points != 0) {
            const std::uint64_t below = (std::uint64_t{1} << (8 * point)) - 1;
            word = (word & below) | (word >> (8 * point) >> 8 << (8 * point));
        }
        mantissa = EightDigitValues(word << (8 * (8 - end)));
    } else {
        alignas(16) std::uint64_t halves[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(halves), values);
        u128 lanes = static_cast<u128>(halves[1]) << 64 | halves[0];
        if (points != 0) {
            const u128 below = (static_cast<u128>(1) << (8 * point)) - 1;
            lanes = (lanes & below) | (lanes >> (8 * point) >> 8 << (8 * point));
        }
        lanes <<= 8 * (16 - end);
        mantissa = EightDigitValues(static_cast<std::uint64_t>(lanes)) * 100000000 +
                   EightDigitValues(static_cast<std::uint64_t>(lanes >> 64));
    }
    const double magnitude = mantissa == 0 ? 0.0 : ExactlyScaled(mantissa, power);
    // The sign bit set without a branch: random signs would defeat the predictor.
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | std::uint64_t{negative} << 63);
    return true;
}
#endif

}  // namespace

double ConvertFieldBuffer(const TFieldText& buffer) {
#if defined(ROTAVIX_BUFFER_SCAN)
    double value;
    if (FitsOneLoad(buffer) && ReadPlainDecimal<false>(buffer.data(), buffer.size(), value)) return value;
#endif
    return ConvertFieldText(buffer);
}

bool ReadPlainDecimalInPlace(std::string_view text, double& value) {
#if defined(ROTAVIX_BUFFER_SCAN)
    // An empty text may be a missing one, with no storage at all.
    return !text.empty() && text.size() <= 16 && ReadPlainDecimal<true>(text.data(), text.size(), value);
#else
    (void)text;
    (void)value;
    return false;
#endif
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
                                 ? ExactlyScaled(mantissa, power)
                                 : NarrowToDouble(ExtendedFromDecimal(significand, exponent));
    return negative ? -magnitude : magnitude;
}

}  // namespace rotavix
