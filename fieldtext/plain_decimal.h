#pragma once
// Short plain decimals ("-12.345", " 0.51018", "0,5"), the usual field texts,
// read in one step where the 16 bytes from the text's start are readable.
// Inline, so that on the x87 backend the value goes from the integer digits
// to the x87 stack without passing through SSE registers.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backend/scaled_decimal.h"  // TFieldValue, SignedScaled: fieldtext/x87/ or fieldtext/software/
#include "base/byte_scan.h"
#include "extended/u128.h"
#include "fieldtext/eight_digits.h"

namespace rotavix::internal {
namespace detail {

#if defined(__SSE2__)
#define ROTAVIX_PLAIN_DECIMAL_IN_ONE_LOAD 1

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
}  // namespace rotavix::internal
