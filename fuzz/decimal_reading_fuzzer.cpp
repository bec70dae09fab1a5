// The integer decimal reader on arbitrary digit strings: no crash, no
// undefined behaviour, the same double from the fused reader as from the
// extended value's narrowing, and on x86-64 with glibc the same extended bits
// as strtold_l and the same double as the x87 unit's narrowing.
//
// The input's leading "digits[.digits][e[+-]digits]" is the number; the rest
// is ignored.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fieldtext/decimal_to_extended.h"

#if defined(__x86_64__) && defined(__GLIBC__)
#include <cfenv>
#include <cstring>
#include <limits>
#include <locale.h>
#endif

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void Require(bool condition) {
    if (!condition) std::abort();
}

#if defined(__x86_64__) && defined(__GLIBC__)
// The extended value glibc reads, its bits compared directly with ours.
void CompareWithGlibc(std::string_view significand, std::int64_t exponent,
                      const std::optional<rotavix::internal::TExtendedBits>& ours) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text = std::string(significand) + 'e' + std::to_string(exponent);
    const long double theirs = strtold_l(text.c_str(), nullptr, c);
    if (theirs == std::numeric_limits<long double>::infinity()) {
        Require(!ours);
        return;
    }
    Require(ours.has_value());
    std::uint64_t significandBits;
    std::uint16_t signExponent;
    std::memcpy(&significandBits, &theirs, sizeof significandBits);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&theirs) + 8, sizeof signExponent);
    Require(ours->Significand == significandBits && ours->SignExponent == signExponent);

    // The narrowing: nearest, the band [2^1023, 2^1024) toward zero, zero below 2^-1074.
    volatile long double in = theirs;
    double expected;
    if (theirs >= 0x1p1023L && theirs < 0x1p1024L) {
        std::fesetround(FE_TOWARDZERO);
        volatile double truncated = static_cast<double>(in);
        std::fesetround(FE_TONEAREST);
        expected = truncated;
    } else if (theirs != 0 && theirs < 0x1p-1074L) {
        expected = 0;
    } else {
        expected = static_cast<double>(in);
    }
    Require(std::bit_cast<std::uint64_t>(rotavix::internal::NarrowToDouble(*ours)) == std::bit_cast<std::uint64_t>(expected));
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t i = 0;
    bool point = false, digit = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' && !point) {
            point = true;
        } else if (IsDigit(text[i])) {
            digit = true;
        } else {
            break;
        }
    }
    if (!digit) return 0;
    const std::string_view significand = text.substr(0, i);

    // Exponents beyond a million are out of range for any text the fuzzer
    // makes; they saturate there.
    std::int64_t exponent = 0;
    if (i < text.size() && text[i] == 'e') {
        const bool negative = ++i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
        if (negative) exponent = -exponent;
    }
    const std::optional<rotavix::internal::TExtendedBits> ours = rotavix::internal::DecimalToExtended(significand, exponent);
    // The fused reader: the same double as narrowing the extended value.
    const std::optional<double> twice = rotavix::internal::DecimalToExtendedToDouble(significand, exponent);
    Require(twice.has_value() == ours.has_value());
    if (ours) Require(std::bit_cast<std::uint64_t>(*twice) == std::bit_cast<std::uint64_t>(rotavix::internal::NarrowToDouble(*ours)));
#if defined(__x86_64__) && defined(__GLIBC__)
    CompareWithGlibc(significand, exponent, ours);
#endif
    return 0;
}
