#pragma once
// Decimal text to the x87 double-extended format, in integer arithmetic only:
// no long double, no floating-point instruction, the same bits on any CPU.
//
//   DecimalToExtended("1", 0)        -> 3fff:8000000000000000
//   DecimalToExtended("0.1", 0)      -> 3ffb:cccccccccccccccd   nearest
//   DecimalToExtended("18446744073709551617", 0) -> 403f:8000000000000000  2^64 + 1, a tie: even
//   DecimalToExtended("4", -4951)    -> 0000:0000000000000001   an extended denormal, 2^-16445
//   DecimalToExtended("1.82", -4951) -> 0000:0000000000000000   below half the smallest
//   DecimalToExtended("2", 4932)     -> nullopt                 beyond the largest extended
//
// The result is exact for any number of digits and takes time linear in the
// text's length: only the first digits that can decide the rounding are read
// as a number, every later digit only counts as "nonzero or not".

#include <cstdint>
#include <optional>
#include <string_view>

#include "extended/extended_bits.h"

namespace rotavix::internal {

// significand: decimal digits with at most one '.', at least one digit;
// the value is significand * 10^exponent, non-negative. Returns the nearest
// extended value, ties to even, with gradual underflow to the extended
// denormals and zero; nullopt when it rounds beyond the largest extended.
std::optional<TExtendedBits> DecimalToExtended(std::string_view significand, std::int64_t exponent);

// NarrowToDouble(DecimalToExtended(significand, exponent)), nullopt as there;
// in the normal double range below 2^1023 the second rounding works on the
// first one's bits, without the extended encoding between them.
std::optional<double> DecimalToExtendedToDouble(std::string_view significand, std::int64_t exponent);

// 10^0 .. 10^27 are exact extended values (10^27 = 2^27 * 5^27, 5^27 < 2^63):
// a 64-bit mantissa times or over one of them is one rounding from extended.
inline constexpr int MaxExactPower = 27;

// The same for a short decimal, mantissa * 10^power with mantissa nonzero
// and -27 <= power <= 27, in a few 64-bit multiplications:
//   SmallDecimalToExtended(15, -1)  -> 3fff:c000000000000000   1.5
//   SmallDecimalToExtended(1, -1)   -> 3ffb:cccccccccccccccd   0.1
TExtendedBits SmallDecimalToExtended(std::uint64_t mantissa, int power);

// NarrowToDouble(SmallDecimalToExtended(mantissa, power)), negated when
// negative: both roundings, the second on the first's bits as they come from
// the 128-bit product, without the extended encoding between them.
//   SmallDecimalToDouble(1, -1, false) -> 0x1.999999999999ap-4
double SmallDecimalToDouble(std::uint64_t mantissa, int power, bool negative);

// Extended to double by the field reading rule: nearest, ties to even, except
// that magnitudes in [2^1023, 2^1024) are truncated toward zero and those below
// 2^-1074 become zero; 2^1024 and above become infinity. The sign is kept;
// infinities stay infinities and a NaN stays a quiet NaN of its sign.
double NarrowToDouble(TExtendedBits value);

}  // namespace rotavix::internal
