// Decimal to extended in two steps. First an approximation: the first 38
// significant digits (exact in 128 bits) times a 128-bit power of ten, which
// brackets the value within a few units of its 128th bit. That decides the
// rounding unless the value lies within those units of a halfway point
// between two extended neighbours; then the decimal is compared with that
// halfway point exactly, in big-integer arithmetic, over the digits that can
// matter (see MaxDigitsThatMatter).

#include "fieldtext/decimal_to_extended.h"

#include <algorithm>
#include <array>
#include <bit>

#include "fieldtext/big_unsigned.h"

namespace rotavix {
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

constexpr int HeadDigits = 19;    // any 19 digits fit 64 bits; two heads, 38 digits, fit 128 bits
constexpr int CoarseStep = 27;    // 10^q = 10^(27 i) * 5^j * 2^j, 0 <= j < 27
constexpr std::uint64_t Pow5[CoarseStep] = {
    1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull, 390625ull, 1953125ull,
    9765625ull, 48828125ull, 244140625ull, 1220703125ull, 6103515625ull, 30517578125ull,
    152587890625ull, 762939453125ull, 3814697265625ull, 19073486328125ull, 95367431640625ull,
    476837158203125ull, 2384185791015625ull, 11920928955078125ull, 59604644775390625ull,
    298023223876953125ull, 1490116119384765625ull};

// --- 128 bits --------------------------------------------------------------

struct TU128 {
    std::uint64_t Hi = 0, Lo = 0;
};

bool operator<(TU128 a, TU128 b) { return a.Hi != b.Hi ? a.Hi < b.Hi : a.Lo < b.Lo; }

TU128 Add(TU128 a, std::uint64_t b) {
    TU128 r{a.Hi, a.Lo + b};
    if (r.Lo < b) ++r.Hi;
    return r;
}

TU128 Multiply(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t aLo = a & 0xffffffff, aHi = a >> 32, bLo = b & 0xffffffff, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xffffffff) + (hl & 0xffffffff);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xffffffff)};
#endif
}

// The top 128 bits of the 192-bit (top, middle, bottom), top != 0, shifted
// left until bit 127 is set and truncated; shift receives the distance.
TU128 Normalize192(std::uint64_t top, std::uint64_t middle, std::uint64_t bottom, int& shift) {
    shift = std::countl_zero(top);
    if (shift == 0) return {top, middle};
    return {(top << shift) | (middle >> (64 - shift)), (middle << shift) | (bottom >> (64 - shift))};
}

// --- Powers of ten, 128 bits each ------------------------------------------

// 10^(27 i) ~ Significand * 2^Exponent with the top bit of Significand set,
// truncated: never above the true power, below it by less than 2^-127 of it.
struct TPower {
    TU128 Significand;
    int Exponent = 0;
};

// The decimal points that pass the range checks, less up to 38 digits, give
// q from ZeroPoint - 38 to OverflowPoint - 2.
constexpr int MinCoarse = -185;  // floor((ZeroPoint - 38) / 27)
constexpr int MaxCoarse = 182;   // floor((OverflowPoint - 2) / 27)
static_assert(MinCoarse * CoarseStep <= ZeroPoint - 2 * HeadDigits &&
              (MinCoarse + 1) * CoarseStep > ZeroPoint - 2 * HeadDigits);
static_assert(MaxCoarse * CoarseStep <= OverflowPoint - 2 && (MaxCoarse + 1) * CoarseStep > OverflowPoint - 2);

using TPowerTable = std::array<TPower, MaxCoarse - MinCoarse + 1>;

TPower TopBits(const TBigUnsigned& v, int extraExponent) {
    const int length = v.BitLength();
    return {{v.BitsBelow(length), v.BitsBelow(length - 64)}, extraExponent + length - 128};
}

TPowerTable MakePowerTable() {
    constexpr std::uint32_t Pow5To13 = 1220703125, Pow5To27Rest = 5;  // 5^27 = 5^13 * 5^13 * 5
    TPowerTable table;
    // Positive: 10^(27 i) = 5^(27 i) * 2^(27 i), 5^(27 i) exact.
    TBigUnsigned power(0, 1);
    for (int i = 0; i <= MaxCoarse; ++i) {
        if (i > 0) {
            power.MultiplyAdd(Pow5To13, 0);
            power.MultiplyAdd(Pow5To13, 0);
            power.MultiplyAdd(Pow5To27Rest, 0);
        }
        table[static_cast<std::size_t>(i - MinCoarse)] = TopBits(power, CoarseStep * i);
    }
    // Negative: 5^-k ~ floor(2^Scale / 5^k) * 2^-Scale, with Scale large
    // enough that the quotient always has more than 192 bits; the floors
    // compose: floor(floor(x / a) / b) = floor(x / (a b)).
    constexpr int Scale = 11808;  // > 27 * 185 * log2(5) + 192
    TBigUnsigned reciprocal(0, 1);
    reciprocal.ShiftLeft(Scale);
    for (int i = -1; i >= MinCoarse; --i) {
        reciprocal.Divide(Pow5To13);
        reciprocal.Divide(Pow5To13);
        reciprocal.Divide(Pow5To27Rest);
        table[static_cast<std::size_t>(i - MinCoarse)] = TopBits(reciprocal, CoarseStep * i - Scale);
    }
    return table;
}

const TPower& CoarsePower(int i) {
    static const TPowerTable table = MakePowerTable();
    return table[static_cast<std::size_t>(i - MinCoarse)];
}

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
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            point = true;
            continue;
        }
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (d.Zero) {
            if (digit == 0) {
                if (point) --d.Point;
                continue;
            }
            d.Zero = false;
            d.First = i;
        }
        if (!point) ++d.Point;
        if (d.HeadCount < HeadDigits) {
            d.Head = d.Head * 10 + digit;
            ++d.HeadCount;
        } else if (d.NextCount < HeadDigits) {
            d.Next = d.Next * 10 + digit;
            ++d.NextCount;
        } else if (digit != 0) {
            d.Tail = true;
        }
    }
    // Clamped so that no sum overflows; past the clamp the value is out of
    // range whatever the digits.
    constexpr std::int64_t Clamp = std::int64_t{1} << 60;
    d.Point += std::clamp(exponent, -Clamp, Clamp);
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
    if (leading >= 64)
        m = {m.Lo << (leading - 64), 0};
    else
        m = {(m.Hi << leading) | (m.Lo >> (64 - leading)), m.Lo << leading};
    exponent = -leading;

    // 10^q = 10^(27 i) * 5^j * 2^j
    const int i = static_cast<int>(q >= 0 ? q / CoarseStep : -((-q + CoarseStep - 1) / CoarseStep));
    const int j = static_cast<int>(q - static_cast<std::int64_t>(i) * CoarseStep);
    if (j > 0) {
        // m * 5^j: 192 bits, the top word nonzero since m >= 2^127 and 5^j >= 5.
        const TU128 low = Multiply(m.Lo, Pow5[j]);
        const TU128 high = Add(Multiply(m.Hi, Pow5[j]), low.Hi);
        int shift;
        m = Normalize192(high.Hi, high.Lo, low.Lo, shift);
        exponent += j + 64 - shift;
    }
    const TPower& power = CoarsePower(i);
    int productExponent;
    m = MultiplyTop128(m, power.Significand, productExponent);
    exponent += productExponent + power.Exponent;
    return m;
}

// --- Rounding and the result ----------------------------------------------

std::optional<TExtendedBits> Encode(std::uint64_t significand, std::int64_t lowestBitExponent) {
    if (significand == 0) return TExtendedBits{};
    if ((significand >> 63) == 0) return TExtendedBits{significand, 0};  // denormal: lowest bit 2^-16445
    const std::int64_t biased = lowestBitExponent + 63 + ExponentBias;
    if (biased > MaxBiasedExponent) return std::nullopt;
    return TExtendedBits{significand, static_cast<std::uint16_t>(biased)};
}

}  // namespace

std::optional<TExtendedBits> DecimalToExtended(std::string_view significand, std::int64_t exponent) {
    const TDecimal d = ScanDecimal(significand, exponent);
    if (d.Zero || d.Point < ZeroPoint) return TExtendedBits{};
    if (d.Point >= OverflowPoint) return std::nullopt;

    int exponentOfR;
    const TU128 r = Approximate(d, exponentOfR);
    const std::int64_t top = exponentOfR + 127;  // the weight of R's top bit
    // Bits kept: 64 for a normal result, fewer down to the smallest denormal,
    // whose step 2^-16445 is also the step of the smallest normals: a value
    // that R's binade misplaces by one still rounds on the right grid.
    const std::int64_t kept = top >= MinNormalExponent ? 64 : top - MinDenormalExponent + 1;
    if (kept < -1) return TExtendedBits{};  // below a quarter of the smallest denormal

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
    if (!up) return Encode(keep, lowestBitExponent);
    if (keep == ~std::uint64_t{0}) return Encode(std::uint64_t{1} << 63, lowestBitExponent + 1);
    return Encode(keep + 1, lowestBitExponent);
}

}  // namespace rotavix
