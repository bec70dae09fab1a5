// Float to fixed-point text, as printf's "%W.Df" prints the float widened to
// double: the exact binary value is rounded once to D decimals, ties to even.
// Works on the float's integer significand, so no locale and no libc printf.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bit_cast.h"
#include "fieldtext/field_text.h"

namespace rotavix {
namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t PowerOfTen(int decimals) {
    std::uint64_t p = 1;
    while (decimals-- > 0) p *= 10;
    return p;
}

// Writes the decimal digits of v backwards, ending just before end; returns the first.
template <class Unsigned>
char* DigitsBackwards(char* end, Unsigned v) {
    do {
        *--end = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    return end;
}

// Hands over text right-aligned in width: leading blanks, never cut.
std::string_view Finish(TFieldText& buffer, const char* first, const char* end, int width) {
    const auto length = static_cast<std::size_t>(end - first);
    const std::size_t blanks = static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
    buffer.assign(blanks, ' ');
    buffer.append(first, length);
    return buffer;
}

}  // namespace

std::string_view WriteFieldNumber(float value, TFieldText& buffer, TFieldFormat format) {
    const std::uint32_t bits = BitCast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t biased = (bits >> 23) & 0xff;
    const std::uint32_t fraction = bits & 0x7fffff;

    // Room for 39 integer digits, the point, the decimals and a sign.
    char text[64 + 20];
    char* const end = text + sizeof text;

    if (biased == 0xff) {  // no arithmetic on non-finite values: only the bits decide
        char* first = end - 4;
        first[0] = negative ? '-' : '+';
        std::memcpy(first + 1, fraction == 0 ? "INF" : "NAN", 3);
        return Finish(buffer, first, end, format.Width);
    }

    // |value| = significand * 2^exponent exactly.
    const std::uint64_t significand = biased == 0 ? fraction : (fraction | 0x800000u);
    const int exponent = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    const std::uint64_t scale = PowerOfTen(format.Decimals);

    char* first = end;
    if (exponent >= 0) {
        // An integer (below 2^128): the decimals are all zero.
        for (int i = 0; i < format.Decimals; ++i) *--first = '0';
        if (format.Decimals > 0) *--first = '.';
        first = DigitsBackwards(first, static_cast<u128>(significand) << exponent);
    } else {
        // scaled = significand * 10^D / 2^k, rounded half to even; the numerator is below 2^64.
        const int k = -exponent;
        const std::uint64_t numerator = significand * scale;
        std::uint64_t scaled = 0;  // for k > 64 the numerator (< 2^64) is below one half
        if (k < 64) {
            scaled = numerator >> k;
            const std::uint64_t remainder = numerator & ((std::uint64_t{1} << k) - 1);
            const std::uint64_t half = std::uint64_t{1} << (k - 1);
            if (remainder > half || (remainder == half && (scaled & 1) != 0)) ++scaled;
        } else if (k == 64) {
            // With 12 decimals the numerator can pass one half, 2^63; a tie goes to the even 0.
            scaled = numerator > std::uint64_t{1} << 63 ? 1 : 0;
        }
        std::uint64_t decimals = scaled % scale;
        for (int i = 0; i < format.Decimals; ++i) {
            *--first = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        if (format.Decimals > 0) *--first = '.';
        first = DigitsBackwards(first, scaled / scale);
    }
    if (negative) *--first = '-';
    return Finish(buffer, first, end, format.Width);
}

}  // namespace rotavix
