// A short decimal, mantissa * 10^power with |power| <= 27, to extended: what
// the x87 unit gets from one multiplication or division of exact operands,
// here in 128-bit integer arithmetic. Its results lie between 1e-27 and 1e46:
// always normal, never out of range.

#include <bit>

#include "fieldtext/decimal_to_extended.h"
#include "fieldtext/power_tables.h"
#include "fieldtext/u128.h"

namespace rotavix::internal {
namespace {

TExtendedBits Normal(std::uint64_t keep, int lowestBitExponent, bool up) {
    if (up && keep == ~std::uint64_t{0}) {
        keep = std::uint64_t{1} << 63;
        ++lowestBitExponent;
    } else if (up) {
        ++keep;
    }
    return {keep, static_cast<std::uint16_t>(lowestBitExponent + 63 + TExtendedBits::Bias)};
}

// mantissa * 5^power * 2^power: the product with 5^power is exact in 128 bits
// (below 2^64 * 5^27 < 2^127), so rounding it is exact too.
TExtendedBits Scaled(std::uint64_t mantissa, int power) {
    const TU128 product = Multiply(mantissa, Pow5[power]);
    const int leading = product.Hi != 0 ? std::countl_zero(product.Hi) : 64 + std::countl_zero(product.Lo);
    const TU128 r = ShiftLeft(product, leading);  // bit 127 set
    const std::uint64_t half = std::uint64_t{1} << 63;
    return Normal(r.Hi, power + 64 - leading, r.Lo > half || (r.Lo == half && (r.Hi & 1) != 0));
}

// mantissa / 5^k * 2^-k: the quotient from the 128-bit reciprocal of 5^k,
// below the true one by less than 3 units of R's lowest bit. Near a halfway
// point the comparison is exact: no tie is possible, for mantissa * 2^s is
// even and the halfway point times 5^k odd.
TExtendedBits Divided(std::uint64_t mantissa, int k) {
    const int leading = std::countl_zero(mantissa);
    const TPower& reciprocal = ReciprocalPowersOfFive[static_cast<std::size_t>(k - 1)];
    int shift;
    const TU128 r = Multiply128By64(reciprocal.Significand, mantissa << leading, shift);
    const int lowestBitExponent = 128 - shift + reciprocal.Exponent - leading - k;
    const std::uint64_t keep = r.Hi, half = std::uint64_t{1} << 63;
    constexpr std::uint64_t Error = 3;
    if (r.Lo > half) return Normal(keep, lowestBitExponent, true);
    if (r.Lo < half - Error) return Normal(keep, lowestBitExponent, false);
    // mantissa * 2^-k / 5^k against (2 keep + 1) * 2^(lowestBitExponent - 1):
    // mantissa * 2^s against (2 keep + 1) * 5^k, both below 2^128, s >= 3.
    const int s = 1 - k - lowestBitExponent;
    const TU128 value = ShiftLeft({0, mantissa}, s);
    const TU128 halfway = Add(ShiftLeft(Multiply(keep, Pow5[k]), 1), Pow5[k]);
    return Normal(keep, lowestBitExponent, halfway < value);
}

}  // namespace

TExtendedBits SmallDecimalToExtended(std::uint64_t mantissa, int power) {
    return power >= 0 ? Scaled(mantissa, power) : Divided(mantissa, -power);
}

}  // namespace rotavix::internal
