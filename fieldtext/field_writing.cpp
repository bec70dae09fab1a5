// Float to fixed-point text, as printf's "%W.Df" prints the float widened to
// double: the exact binary value is rounded once to D decimals, ties to even.
// Works on the float's integer significand, so no locale and no libc printf.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/bit_cast.h"
#include "extended/u128.h"
#include "fieldtext/field_text.h"

namespace rotavix::internal {
namespace {

constexpr int MaxDecimals = 12;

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

// The eight digit characters of v < 10^8, leading zeros included, the first
// in the lowest byte: split into halves of four digits, pairs, then digits,
// every lane at once.
[[gnu::always_inline]] inline std::uint64_t EightDigitCharacters(std::uint64_t v) {
    const std::uint64_t quads = v / 10000 | (v % 10000) << 32;
    const std::uint64_t hundreds = (quads * 5243 >> 19) & 0x0000007f0000007f;  // x / 100 for x < 43699
    const std::uint64_t pairs = hundreds | (quads - hundreds * 100) << 16;
    const std::uint64_t tens = (pairs * 103 >> 10) & 0x000f000f000f000f;       // x / 10 for x < 179
    return (tens | (pairs - tens * 10) << 8) + 0x3030303030303030;
}

constexpr std::uint64_t Blanks = 0x2020202020202020;

// The bytes below byte k, 0 <= k <= 8.
constexpr std::uint64_t BytesBelow(int k) { return k >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * k)) - 1; }

// The text of scaled / 10^Decimals with its point and sign, right-aligned in
// eight bytes after blanks: composed in one register, so that neither the
// number of digits nor the sign costs a branch. Returns the length of the
// number, or 0 when it needs more than eight characters.
template <int Decimals>
int ShortText(std::uint64_t scaled, bool negative, std::uint64_t& text) {
    constexpr int point = Decimals > 0 ? 1 : 0;
    if constexpr (Decimals + point + 1 > 8) {
        return 0;  // never short
    } else {
    if (scaled >= 10000000) return 0;
    const std::uint64_t digits = EightDigitCharacters(scaled);
    // Leading zeros end at the first digit that is not '0'; at least one integer digit.
    const int zeros = __builtin_ctzll((digits ^ 0x3030303030303030) | std::uint64_t{1} << 63) / 8;
    const int count = std::max(8 - zeros, Decimals + 1);
    const int integerStart = 8 - count - point;
    const int sign = negative ? 1 : 0;
    if (integerStart < sign) return 0;

    // The decimals stay in the top bytes, the integer digits move down one
    // byte for the point, blanks fill the bytes below, one of them the sign.
    constexpr std::uint64_t decimalBytes = ~BytesBelow(8 - Decimals);
    constexpr std::uint64_t integerLimit = BytesBelow(8 - Decimals - point);
    const std::uint64_t below = BytesBelow(integerStart);
    text = (digits & decimalBytes) | ((digits >> (8 * point)) & integerLimit & ~below) | (Blanks & below);
    if constexpr (point != 0) text |= std::uint64_t{'.'} << (8 * (7 - Decimals));
    text ^= static_cast<std::uint64_t>(sign * ('-' ^ ' ')) << (8 * std::max(integerStart - 1, 0));
    return count + point + sign;
    }
}

// A short text into a buffer of another size or a narrower width: apart, so
// that the usual field saves no registers for the string's assignment.
[[gnu::noinline]] std::string_view AssignShort(std::uint64_t text, int length, TFieldText& buffer, int width) {
    char bytes[8];
    std::memcpy(bytes, &text, 8);
    const int shown = std::max(width, length);
    buffer.assign(bytes + 8 - shown, static_cast<std::size_t>(shown));
    return buffer;
}

// Any float, byte by byte: non-finite values, integers, tiny values and
// texts longer than eight characters.
template <int Decimals>
[[gnu::noinline]] std::string_view WriteAny(float value, TFieldText& buffer, int width) {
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
        return Finish(buffer, first, end, width);
    }

    // |value| = significand * 2^exponent exactly.
    const std::uint64_t significand = biased == 0 ? fraction : (fraction | 0x800000u);
    const int exponent = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    constexpr std::uint64_t scale = PowerOfTen(Decimals);

    char* first = end;
    if (exponent >= 0) {
        // An integer (below 2^128): the decimals are all zero.
        for (int i = 0; i < Decimals; ++i) *--first = '0';
        if (Decimals > 0) *--first = '.';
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
        for (int i = 0; i < Decimals; ++i) {
            *--first = static_cast<char>('0' + decimals % 10);
            decimals /= 10;
        }
        if (Decimals > 0) *--first = '.';
        first = DigitsBackwards(first, scaled / scale);
    }
    if (negative) *--first = '-';
    return Finish(buffer, first, end, width);
}

// The usual value, 2^-40 <= |value| < 2^23, whose text fits eight
// characters: rounded and composed without a loop; the rest goes to WriteAny.
template <int Decimals>
std::string_view WriteFixed(float value, TFieldText& buffer, int width) {
    const std::uint32_t bits = BitCast<std::uint32_t>(value);
    const std::uint32_t biased = (bits >> 23) & 0xff;
    if (biased < 87 || biased >= 150 || width > 8) return WriteAny<Decimals>(value, buffer, width);
    const bool negative = (bits >> 31) != 0;

    // scaled = significand * 10^D / 2^k, 0 < k < 64, rounded half to even:
    // up above half, and at half when scaled is odd, in one comparison (the
    // side of half is as random as the digits: a branch on it would miss).
    const int k = 150 - static_cast<int>(biased);
    const std::uint64_t numerator = ((bits & 0x7fffff) | 0x800000u) * PowerOfTen(Decimals);
    std::uint64_t scaled = numerator >> k;
    const std::uint64_t remainder = numerator & ((std::uint64_t{1} << k) - 1);
    const std::uint64_t half = std::uint64_t{1} << (k - 1);
    scaled += remainder > half - (scaled & 1) ? 1 : 0;

    std::uint64_t text;
    const int length = ShortText<Decimals>(scaled, negative, text);
    if (length == 0) return WriteAny<Decimals>(value, buffer, width);
    if (width != 8 || buffer.size() != 8) return AssignShort(text, length, buffer, width);
    std::memcpy(buffer.data(), &text, 8);  // the usual field: no reallocation, no library call
    return buffer;
}

// One writer per number of decimals, so that every power of ten is a constant.
using TWriter = std::string_view (*)(float, TFieldText&, int);
constexpr auto Writers = []<int... D>(std::integer_sequence<int, D...>) {
    return std::array<TWriter, sizeof...(D)>{&WriteFixed<D>...};
}(std::make_integer_sequence<int, MaxDecimals + 1>());

}  // namespace

std::string_view WriteFieldNumber(float value, TFieldText& buffer, TFieldFormat format) {
    // The two formats of the fields without the indirect call.
    if (format.Decimals == QuatFormat.Decimals) return WriteFixed<QuatFormat.Decimals>(value, buffer, format.Width);
    if (format.Decimals == AngleFormat.Decimals) return WriteFixed<AngleFormat.Decimals>(value, buffer, format.Width);
    return Writers[static_cast<std::size_t>(format.Decimals)](value, buffer, format.Width);
}

}  // namespace rotavix::internal
