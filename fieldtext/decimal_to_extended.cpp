// Decimal to extended in two steps. First an approximation: the first 38
// significant digits (exact in 128 bits) times a 128-bit power of ten, which
// brackets the value within a few units of its 128th bit. That decides the
// rounding unless the value lies within those units of a halfway point
// between two extended neighbours; then the decimal is compared with that
// halfway point exactly, in big-integer arithmetic, over the digits that can
// matter (see MaxDigitsThatMatter).

#include "fieldtext/decimal_to_extended.h"

#include <algorithm>
#include <bit>

#include "fieldtext/big_unsigned.h"
#include "fieldtext/eight_digits.h"
#include "fieldtext/power_tables.h"
#include "fieldtext/rounded_to_double.h"
#include "fieldtext/u128.h"

namespace rotavix::internal {
namespace {

constexpr int ExponentBias = TExtendedBits::Bias;            // 16383
constexpr int MinNormalExponent = 1 - ExponentBias;          // 2^-16382
constexpr int MinDenormalExponent = MinNormalExponent - 63;  // 2^-16445, the smallest step
constexpr int MaxBiasedExponent = 0x7ffe;

// A nonzero decimal 0.d1d2d3... * 10^Point lies in [10^(Point-1), 10^Point).
// Point from 4934 up lies beyond the largest extended (about 1.19e4932) and
// Point below -4950 below half the smallest (about 1.82e-4951): both are
// settled before any arithmetic.
constexpr std::int64_t OverflowPoint = 4934;
constexpr std::int64_t ZeroPoint = -4950;

// The halfway points between extended neighbours have at most 11,515
// significant digits (the longest: odd multiples of 2^-16446 below 2^-16381,
// odd * 5^16446 / 10^16446 with odd < 2^65; above 2^64 they are integers of
// at most 4,933 digits). Digits beyond the first MaxDigitsThatMatter can
// therefore never decide a comparison with one: only whether any of them is
// nonzero does.
constexpr int MaxDigitsThatMatter = 12500;

constexpr int HeadDigits = 19;  // any 19 digits fit 64 bits; two heads, 38 digits, fit 128 bits

// The decimal points that pass the range checks, less up to 38 digits, give
// q from ZeroPoint - 38 to OverflowPoint - 2: the coarse table's range.
static_assert(MinCoarse * CoarseStep <= ZeroPoint - 2 * HeadDigits &&
              (MinCoarse + 1) * CoarseStep > ZeroPoint - 2 * HeadDigits);
static_assert(MaxCoarse * CoarseStep <= OverflowPoint - 2 && (MaxCoarse + 1) * CoarseStep > OverflowPoint - 2);

// --- The decimal -----------------------------------------------------------

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct TDecimal {
    std::string_view Text;   // digits and at most one '.'
    std::size_t First = 0;   // index of d1, the first nonzero digit, in Text
    std::int64_t Point = 0;  // value = 0.d1d2d3... * 10^Point
    std::uint64_t Head = 0;  // d1..d19 (fewer when the text has fewer)
    std::uint64_t Next = 0;  // d20..d38
    int HeadCount = 0, NextCount = 0;
    bool Tail = false;       // a nonzero digit after d38
    bool Zero = true;
};

TDecimal ScanDecimal(std::string_view text, std::int64_t exponent) {
    TDecimal d;
    d.Text = text;
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool point = false;
    std::int64_t decimalPoint = 0;
    // Leading zeros: before the point they do not count, after it each one
    // moves the first digit down a place.
    for (; i < n; ++i) {
        if (text[i] == '.')
            point = true;
        else if (text[i] != '0')
            break;
        else if (point)
            --decimalPoint;
    }
    if (i == n) return d;
    d.Zero = false;
    d.First = i;
    // Locals, not the record's fields: this loop is most of a short text's cost.
    std::uint64_t head = 0, next = 0;
    int headCount = 0, nextCount = 0;
    bool tail = false;
    for (; i < n; ++i) {
        // Eight digits at once where they all go into one of the two heads,
        // or all into the tail.
        constexpr int Fit = HeadDigits - 8;
        if (n - i >= 8 && (headCount <= Fit || (headCount == HeadDigits && (nextCount <= Fit || nextCount == HeadDigits)))) {
            const std::uint64_t eight = detail::LoadEight(text.data() + i);
            if (detail::EightDigits(eight)) {
                if (!point) decimalPoint += 8;
                const std::uint64_t values = detail::EightDigitValues(eight - detail::EightZeros);
                if (headCount <= Fit) {
                    head = head * 100000000 + values;
                    headCount += 8;
                } else if (nextCount <= Fit) {
                    next = next * 100000000 + values;
                    nextCount += 8;
                } else {
                    tail |= values != 0;
                }
                i += 7;
                continue;
            }
        }
        const char c = text[i];
        if (c == '.') {
            point = true;
            continue;
        }
        if (!point) ++decimalPoint;
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (headCount < HeadDigits) {
            head = head * 10 + digit;
            ++headCount;
        } else if (nextCount < HeadDigits) {
            next = next * 10 + digit;
            ++nextCount;
        } else {
            tail |= digit != 0;
        }
    }
    d.Head = head;
    d.Next = next;
    d.HeadCount = headCount;
    d.NextCount = nextCount;
    d.Tail = tail;
    // Clamped so that no sum overflows; past the clamp the value is out of
    // range whatever the digits.
    constexpr std::int64_t Clamp = std::int64_t{1} << 60;
    d.Point = decimalPoint + std::clamp(exponent, -Clamp, Clamp);
    return d;
}

// The sign of decimal - odd * 2^binaryExponent, exact over the digits that
// matter, the rest only as nonzero or not.
int CompareWithHalfway(const TDecimal& d, TU128 odd, std::int64_t binaryExponent) {
    constexpr std::uint32_t ChunkScale = 1000000000;  // nine digits at a time
    TBigUnsigned digits;
    std::int64_t used = 0;
    bool sticky = false;
    std::uint32_t chunk = 0, chunkScale = 1;
    for (std::size_t i = d.First; i < d.Text.size(); ++i) {
        const char c = d.Text[i];
        if (!IsDigit(c)) continue;
        if (used == MaxDigitsThatMatter) {
            if (c != '0') {
                sticky = true;
                break;
            }
            continue;
        }
        chunk = chunk * 10 + static_cast<std::uint32_t>(c - '0');
        chunkScale *= 10;
        ++used;
        if (chunkScale == ChunkScale) {
            digits.MultiplyAdd(chunkScale, chunk);
            chunk = 0;
            chunkScale = 1;
        }
    }
    if (chunkScale != 1) digits.MultiplyAdd(chunkScale, chunk);

    // digits * 5^e * 2^e against odd * 2^binaryExponent, e = decimalExponent:
    // both made integers with the same power of two.
    const std::int64_t decimalExponent = d.Point - used;
    TBigUnsigned halfway(odd.Hi, odd.Lo);
    if (decimalExponent >= 0)
        digits.MultiplyByPowerOf5(decimalExponent);
    else
        halfway.MultiplyByPowerOf5(-decimalExponent);
    const std::int64_t shift = decimalExponent - binaryExponent;
    if (shift >= 0)
        digits.ShiftLeft(shift);
    else
        halfway.ShiftLeft(-shift);
    const int order = Compare(digits, halfway);
    return order == 0 && sticky ? 1 : order;
}

// --- The approximation -----------------------------------------------------

// The top 128 bits of a * b (both with bit 127 set), truncated:
// a * b lies in [R, R + 1) * 2^exponent.
TU128 MultiplyTop128(TU128 a, TU128 b, int& exponent) {
    const TU128 ll = Multiply(a.Lo, b.Lo), lh = Multiply(a.Lo, b.Hi), hl = Multiply(a.Hi, b.Lo),
                hh = Multiply(a.Hi, b.Hi);
    // Columns of 64 bits: w0 = ll.Lo (dropped), w1, w2, w3.
    const TU128 w1 = Add(Add({0, ll.Hi}, lh.Lo), hl.Lo);
    const TU128 w2 = Add(Add(Add({0, lh.Hi}, hl.Hi), hh.Lo), w1.Hi);
    const std::uint64_t w3 = hh.Hi + w2.Hi;  // a * b >= 2^254: w3 has bit 63 or 62 set
    int shift;
    const TU128 top = Normalize192(w3, w2.Lo, w1.Lo, shift);
    exponent = 128 - shift;
    return top;
}

// M, the value's first 38 digits, times 10^q, q = Point - digits of M:
// returns R with bit 127 set and sets exponent so that M * 10^q lies in
// [R, R + ApproxError) * 2^exponent, the true decimal too when d.Tail.
// Three truncations to 128 bits lose less than 7 units; a tail below one unit
// of M's last digit, with M >= 10^37, less than 2^128 / 10^37 < 35 units.
constexpr std::uint64_t ApproxError = 64;

TU128 Approximate(const TDecimal& d, int& exponent) {
    TU128 m{0, d.Head};
    std::int64_t q = d.Point - d.HeadCount;
    if (d.NextCount > 0) {
        std::uint64_t scale = 1;
        for (int k = 0; k < d.NextCount; ++k) scale *= 10;
        m = Add(Multiply(d.Head, scale), d.Next);
        q -= d.NextCount;
    }
    // m is below 10^38 < 2^127: shift its top bit to bit 127.
    const int leading = m.Hi != 0 ? std::countl_zero(m.Hi) : 64 + std::countl_zero(m.Lo);
    m = ShiftLeft(m, leading);
    exponent = -leading;

    // 10^q = 10^(27 i) * 5^j * 2^j
    const int i = static_cast<int>(q >= 0 ? q / CoarseStep : -((-q + CoarseStep - 1) / CoarseStep));
    const int j = static_cast<int>(q - static_cast<std::int64_t>(i) * CoarseStep);
    if (j > 0) {
        int shift;
        m = Multiply128By64(m, Pow5[j], shift);  // m >= 2^127 and 5^j >= 5
        exponent += j + 64 - shift;
    }
    const TPower& power = CoarsePowerOfTen(i);
    int productExponent;
    m = MultiplyTop128(m, power.Significand, productExponent);
    exponent += productExponent + power.Exponent;
    return m;
}

// --- Rounding and the result ----------------------------------------------

// The decimal rounded to extended, before its encoding: zero, beyond the
// largest extended, or (Keep + Up) * 2^LowestBitExponent, Keep + Up at most
// 2^64; Keep has bit 63 set unless the result is an extended denormal.
struct TRoundedDecimal {
    enum class TKind : unsigned char { Zero, Overflow, Value } Kind = TKind::Zero;
    std::uint64_t Keep = 0;
    std::int64_t LowestBitExponent = 0;
    bool Up = false;
};

TRoundedDecimal RoundToExtended(std::string_view significand, std::int64_t exponent) {
    using TKind = TRoundedDecimal::TKind;
    const TDecimal d = ScanDecimal(significand, exponent);
    if (d.Zero || d.Point < ZeroPoint) return {};
    if (d.Point >= OverflowPoint) return {TKind::Overflow};

    int exponentOfR;
    const TU128 r = Approximate(d, exponentOfR);
    const std::int64_t top = exponentOfR + 127;  // the weight of R's top bit
    // Bits kept: 64 for a normal result, fewer down to the smallest denormal,
    // whose step 2^-16445 is also the step of the smallest normals: a value
    // that R's binade misplaces by one still rounds on the right grid.
    const std::int64_t kept = top >= MinNormalExponent ? 64 : top - MinDenormalExponent + 1;
    if (kept < -1) return {};  // below a quarter of the smallest denormal

    // R = keep * 2^dropped + low; the halfway point is at low = 2^(dropped - 1).
    const int dropped = static_cast<int>(128 - kept);  // 64 .. 129
    std::uint64_t keep;
    TU128 low, half;
    if (dropped == 129) {
        keep = 0;
        low = r;
        half = {~std::uint64_t{0}, ~std::uint64_t{0}};  // 2^128, less one: R never exceeds it
    } else {
        keep = dropped == 128 ? 0 : r.Hi >> (dropped - 64);
        low = {dropped == 128 ? r.Hi : r.Hi & ((std::uint64_t{1} << (dropped - 64)) - 1), r.Lo};
        half = dropped - 1 >= 64 ? TU128{std::uint64_t{1} << (dropped - 65), 0} : TU128{0, std::uint64_t{1} << 63};
    }
    const std::int64_t lowestBitExponent = exponentOfR + dropped;

    // The value lies in [R, R + ApproxError): above the halfway point when
    // low is, below it when low + ApproxError is (without a carry out).
    bool up;
    const TU128 lowPlusError = Add(low, ApproxError);
    if (half < low) {
        up = true;
    } else if (lowPlusError < half && !(lowPlusError < low)) {
        up = false;
    } else {
        const TU128 odd{keep >> 63, (keep << 1) | 1};
        const int order = CompareWithHalfway(d, odd, lowestBitExponent - 1);
        up = order > 0 || (order == 0 && (keep & 1) != 0);  // a tie goes to the even neighbour
    }
    return {TKind::Value, keep, lowestBitExponent, up};
}

std::optional<TExtendedBits> Encode(std::uint64_t significand, std::int64_t lowestBitExponent) {
    if (significand == 0) return TExtendedBits{};
    if ((significand >> 63) == 0) return TExtendedBits{significand, 0};  // denormal: lowest bit 2^-16445
    const std::int64_t biased = lowestBitExponent + 63 + ExponentBias;
    if (biased > MaxBiasedExponent) return std::nullopt;
    return TExtendedBits{significand, static_cast<std::uint16_t>(biased)};
}

std::optional<TExtendedBits> Encode(const TRoundedDecimal& r) {
    if (r.Kind == TRoundedDecimal::TKind::Zero) return TExtendedBits{};
    if (r.Kind == TRoundedDecimal::TKind::Overflow) return std::nullopt;
    if (!r.Up) return Encode(r.Keep, r.LowestBitExponent);
    if (r.Keep == ~std::uint64_t{0}) return Encode(std::uint64_t{1} << 63, r.LowestBitExponent + 1);
    return Encode(r.Keep + 1, r.LowestBitExponent);
}

}  // namespace

std::optional<TExtendedBits> DecimalToExtended(std::string_view significand, std::int64_t exponent) {
    return Encode(RoundToExtended(significand, exponent));
}

std::optional<double> DecimalToExtendedToDouble(std::string_view significand, std::int64_t exponent) {
    const TRoundedDecimal r = RoundToExtended(significand, exponent);
    // keep * 2^lowestBitExponent in [2^-1022, 2^1023): the narrowing is plain
    // rounding to nearest, on the bits as they are; the rest (zero, the
    // double denormals, the truncated binade, infinity, the extended
    // denormals and overflow) through the encoding.
    const std::int64_t top = r.LowestBitExponent + 63;  // the weight of keep's top bit when it is set
    if (r.Kind == TRoundedDecimal::TKind::Value && top >= -1022 && top <= 1022)
        return RoundedToDouble(r.Keep, r.LowestBitExponent, r.Up, false);
    const std::optional<TExtendedBits> extended = Encode(r);
    if (!extended) return std::nullopt;
    return NarrowToDouble(*extended);
}

}  // namespace rotavix::internal
