// Float to fixed-point text, as printf's "%W.Df" prints the float widened to
// double: the exact binary value is rounded once to D decimals, ties to even.
// Works on the float's integer significand, so no locale and no libc printf.

#include <bit>
#include <cmath>
#include <cstdint>

#include "fieldtext/field_text.h"

namespace rotavix {
namespace {

using u128 = unsigned __int128;

constexpr std::uint64_t PowerOfTen(int decimals) {
    std::uint64_t p = 1;
    while (decimals-- > 0) p *= 10;
    return p;
}

// Appends the decimal digits of v.
void AppendDigits(TFieldText& out, u128 v) {
    char digits[40];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    while (count > 0) out += digits[--count];
}

void PadLeft(TFieldText& buffer, int width) {
    if (static_cast<int>(buffer.size()) < width) buffer.insert(0, static_cast<std::size_t>(width) - buffer.size(), ' ');
}

}  // namespace

std::string_view WriteFieldNumber(float value, TFieldText& buffer, TFieldFormat format) {
    buffer.clear();
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t biased = (bits >> 23) & 0xff;
    const std::uint32_t fraction = bits & 0x7fffff;

    if (biased == 0xff) {  // no arithmetic on non-finite values: only the bits decide
        buffer = negative ? '-' : '+';
        buffer += fraction == 0 ? "INF" : "NAN";
        PadLeft(buffer, format.Width);
        return buffer;
    }

    // |value| = significand * 2^exponent exactly.
    const std::uint64_t significand = biased == 0 ? fraction : (fraction | 0x800000u);
    const int exponent = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    const std::uint64_t scale = PowerOfTen(format.Decimals);

    // integer and decimals: |value| rounded to Decimals places, split at the point.
    u128 integer;
    std::uint64_t decimals;
    if (exponent >= 0) {
        integer = static_cast<u128>(significand) << exponent;  // < 2^128
        decimals = 0;
    } else {
        // scaled = significand * 10^D / 2^k, rounded half to even. significand * 10^D < 2^64.
        const int k = -exponent;
        const std::uint64_t numerator = significand * scale;
        std::uint64_t scaled;
        if (k >= 64) {
            scaled = 0;  // numerator < 2^41 < 2^(k-1): below one half
        } else {
            scaled = numerator >> k;
            const std::uint64_t remainder = numerator & ((std::uint64_t{1} << k) - 1);
            const std::uint64_t half = std::uint64_t{1} << (k - 1);
            if (remainder > half || (remainder == half && (scaled & 1) != 0)) ++scaled;
        }
        integer = scaled / scale;
        decimals = scaled % scale;
    }

    if (negative) buffer += '-';
    AppendDigits(buffer, integer);
    if (format.Decimals > 0) {
        buffer += '.';
        for (std::uint64_t p = scale / 10; p != 0; p /= 10) buffer += static_cast<char>('0' + (decimals / p) % 10);
    }
    PadLeft(buffer, format.Width);
    return buffer;
}

}  // namespace rotavix
