// A short decimal, mantissa * 10^power with |power| <= 27, to extended: what
// the x87 unit gets from one multiplication or division of exact operands,
// here in 128-bit integer arithmetic. Its results lie between 1e-27 and 1e46:
// always normal, never out of range, and normal doubles too, so that the
// narrowing to double is plain rounding to 53 bits.

#include <bit>

#include "extended/u128.h"
#include "fieldtext/decimal_to_extended.h"
#include "fieldtext/power_tables.h"
#include "fieldtext/rounded_to_double.h"
#include "fieldtext/u128.h"
#include "target/wide_arith.h"  // MulWide, ShiftLeftWide

namespace rotavix::internal {
namespace {

// The decimal rounded to extended: (Keep + Up) * 2^LowestBitExponent, Keep
// with bit 63 set (Keep + Up may be 2^64).
struct TRounded {
    std::uint64_t Keep;
    int LowestBitExponent;
    bool Up;
};

// mantissa * 5^power * 2^power: the product with 5^power is exact in 128 bits
// (below 2^64 * 5^27 < 2^127), so rounding it is exact too. Both factors are
// shifted up to bit 63 first, so that the product's top bit is bit 127 or
// 126, and the last shift is that bit inverted, without a branch on the data.
[[gnu::always_inline]] inline TRounded Scaled(std::uint64_t mantissa, int power) {
    const int mantissaShift = std::countl_zero(mantissa), powerShift = std::countl_zero(Pow5[power]);
    const u128 product = MulWide(mantissa << mantissaShift, Pow5[power] << powerShift);
    const int shift = static_cast<int>(product >> 127) ^ 1;
    const u128 r = ShiftLeftWide(product, shift);
    const auto keep = static_cast<std::uint64_t>(r >> 64), low = static_cast<std::uint64_t>(r);
    // Up above half, and at half to the even neighbour: one comparison.
    const std::uint64_t half = std::uint64_t{1} << 63;
    return {keep, power + 64 - mantissaShift - powerShift - shift, low > half - (keep & 1)};
}

// mantissa / 5^k * 2^-k: the quotient from the 128-bit reciprocal of 5^k,
// the top 128 bits of their 192-bit product, below the true one by less than
// 3 units of R's lowest bit. Near a halfway point the comparison is exact: no
// tie is possible, for mantissa * 2^s is even and the halfway point times 5^k
// odd.
[[gnu::always_inline]] inline TRounded Divided(std::uint64_t mantissa, int k) {
    const int leading = std::countl_zero(mantissa);
    const TPower& reciprocal = ReciprocalPowersOfFive[static_cast<std::size_t>(k - 1)];
    const std::uint64_t normalized = mantissa << leading;
    // The 192-bit product is (high, bottom word of low); its top bit is bit
    // 191 or 190, and shifting it by the one bit brings in low's bit 63.
    const u128 low = MulWide(reciprocal.Significand.Lo, normalized);
    const u128 high = MulWide(reciprocal.Significand.Hi, normalized) + (low >> 64);
    const int shift = static_cast<int>(high >> 127) ^ 1;
    const u128 r =
        ShiftLeftWide(high, shift) | ((static_cast<std::uint64_t>(low) >> 63) & static_cast<unsigned>(shift));
    const int lowestBitExponent = 128 - shift + reciprocal.Exponent - leading - k;
    const auto keep = static_cast<std::uint64_t>(r >> 64), rest = static_cast<std::uint64_t>(r);
    const std::uint64_t half = std::uint64_t{1} << 63;
    constexpr std::uint64_t Error = 3;
    // Outside [half - Error, half] the quotient's side of the halfway point is
    // R's: one comparison, no branch on it.
    if (rest - (half - Error) > Error) [[likely]]
        return {keep, lowestBitExponent, rest > half};
    // mantissa * 2^-k / 5^k against (2 keep + 1) * 2^(lowestBitExponent - 1):
    // mantissa * 2^s against (2 keep + 1) * 5^k, both below 2^128, s >= 3.
    const int s = 1 - k - lowestBitExponent;
    const TU128 value = ShiftLeft({0, mantissa}, s);
    const TU128 halfway = Add(ShiftLeft(Multiply(keep, Pow5[k]), 1), Pow5[k]);
    return {keep, lowestBitExponent, halfway < value};
}

[[gnu::always_inline]] inline TRounded Rounded(std::uint64_t mantissa, int power) {
    return power >= 0 ? Scaled(mantissa, power) : Divided(mantissa, -power);
}

}  // namespace

TExtendedBits SmallDecimalToExtended(std::uint64_t mantissa, int power) {
    const TRounded r = Rounded(mantissa, power);
    std::uint64_t keep = r.Keep;
    int lowestBitExponent = r.LowestBitExponent;
    if (r.Up && keep == ~std::uint64_t{0}) {
        keep = std::uint64_t{1} << 63;
        ++lowestBitExponent;
    } else if (r.Up) {
        ++keep;
    }
    return {keep, static_cast<std::uint16_t>(lowestBitExponent + 63 + TExtendedBits::Bias)};
}

// The results lie in [1e-27, 1e46], inside RoundedToDouble's range.
double SmallDecimalToDouble(std::uint64_t mantissa, int power, bool negative) {
    const TRounded r = Rounded(mantissa, power);
    return RoundedToDouble(r.Keep, r.LowestBitExponent, r.Up, negative);
}

}  // namespace rotavix::internal
