#pragma once
// Short plain decimals ("-12.345", " 0.51018", "0,5"), the usual field texts,
// read in one step where the 16 bytes from the text's start are readable.
// Inline, so that on the x87 backend the value goes from the integer digits
// to the x87 stack without passing through SSE registers.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_scan.h"
#include "fieldtext/decimal_to_extended.h"

namespace rotavix {

// A field's value, exactly a double: on the x87 backend as an extended value,
// which stays on the x87 stack on its way into the record.
#if ROTAVIX_SOFTWARE_NUMERICS
using TFieldValue = double;
#else
using TFieldValue = long double;
#endif

namespace detail {

inline constexpr int MaxExactPower = 27;  // 10^27 = 2^27 * 5^27 fits a 64-bit significand

#if !ROTAVIX_SOFTWARE_NUMERICS
inline constexpr long double PowersOfTen[MaxExactPower + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// The same powers as doubles, exact up to 10^22: an operand loaded from a
// double is one plain load, where an 80-bit load is microcoded.
inline constexpr int MaxDoublePower = 22;
inline constexpr double DoublePowersOfTen[MaxDoublePower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// mantissa * 10^power rounded once to extended by the x87 unit, then to
// double to nearest: one extended operation on exact operands (|power| <= 27).
template <class TInteger>
[[gnu::always_inline]] inline long double ExactlyScaled(TInteger mantissa, long power) {
    const auto m = static_cast<long double>(mantissa);
    long double extended;
    if (power >= 0)
        extended = power <= MaxDoublePower ? m * DoublePowersOfTen[power] : m * PowersOfTen[power];
    else
        extended = power >= -MaxDoublePower ? m / DoublePowersOfTen[-power] : m / PowersOfTen[-power];
    return static_cast<double>(extended);
}
#endif

// -mantissa or mantissa (nonzero) times 10^power, |power| <= 27, by the reading rule.
[[gnu::always_inline]] inline TFieldValue SignedScaled(std::uint64_t mantissa, long power, bool negative) {
#if ROTAVIX_SOFTWARE_NUMERICS
    const double magnitude = NarrowToDouble(SmallDecimalToExtended(mantissa, static_cast<int>(power)));
    return negative ? -magnitude : magnitude;
#else
    // The sign goes into the integer (rounding is symmetric), which costs no
    // branch where signs are random. mantissa is below 2^63.
    const auto magnitude = static_cast<std::int64_t>(mantissa);
    return ExactlyScaled(negative ? -magnitude : magnitude, power);
#endif
}

#if defined(__SSE2__)
#define ROTAVIX_PLAIN_DECIMAL_IN_ONE_LOAD 1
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
// integer, scaled by one extended operation. A comma is a point as well, as
// the first comma of a text is; a second one, or a comma and a point, make two
// points, which the scanner reads. n is 1 to 16.
[[gnu::always_inline]] inline bool ReadPlainDecimal(const char* text, std::size_t n, TFieldValue& value) {
    const __m128i bytes = LoadSixteen(text);
    const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                          _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    const __m128i isBlank = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                         _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('\t' - 1)),
                                                       _mm_cmplt_epi8(bytes, _mm_set1_epi8('\r' + 1))));
    const unsigned inText = TextLanes(n);
    const unsigned digits = static_cast<unsigned>(_mm_movemask_epi8(isDigit)) & inText;
    const unsigned points = LanesEqual<'.', ','>(bytes) & inText;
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
    value = mantissa == 0 ? (negative ? -0.0 : 0.0) : SignedScaled(mantissa, power, negative);
    return true;
}
#endif

}  // namespace detail

}  // namespace rotavix
