#pragma once
// TSoftExtended: the x87 double-extended type in software. It gives the bits
// the x87 unit gives under precision control 64 bits, round to nearest even
// and all exceptions masked: +, -, *, / and sqrt correctly rounded, special
// values, NaN propagation and the default NaN of an invalid operation, denormal
// results, and exact widening from / nearest-even narrowing to float and
// double. It uses integer arithmetic only (no long double, no x87 instruction),
// so it compiles and agrees bit for bit on any target.
//
// It converts implicitly from float, double and int, so expressions written
// for long double (x{f} * g, x - 1.0, x >= 0) read the same with it; narrowing
// is explicit (ToDouble, ToFloat or static_cast).

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "base/bit_cast.h"
#include "rotation/soft_extended_core.h"

namespace rotavix {

class TSoftExtended {
public:
    constexpr TSoftExtended() = default;  // +0
    constexpr TSoftExtended(float value) : Value(soft::Widen<soft::TFloatFormat>(BitCast<std::uint32_t>(value))) {}
    constexpr TSoftExtended(double value) : Value(soft::Widen<soft::TDoubleFormat>(BitCast<std::uint64_t>(value))) {}
    constexpr TSoftExtended(int value) : TSoftExtended(FromInteger(value)) {}  // x + 1 as for long double

    // Any bits, as the unit would hold them: unnormals and pseudo-NaNs included.
    static constexpr TSoftExtended FromBits(TExtendedBits bits) { return TSoftExtended(bits); }
    static constexpr TSoftExtended FromBits(bool negative, std::uint16_t biasedExponent, std::uint64_t significand) {
        return TSoftExtended(soft::Make(negative, biasedExponent & TExtendedBits::ExponentMask, significand));
    }
    // Exact, as FILD.
    static constexpr TSoftExtended FromInteger(std::int64_t value) {
        if (value == 0) return {};
        const bool negative = value < 0;
        const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        const int shift = std::countl_zero(magnitude);
        return TSoftExtended(soft::Make(negative, soft::Bias + 63 - shift, magnitude << shift));
    }

    constexpr TExtendedBits Bits() const { return Value; }

    // Nearest even, as static_cast<double/float>(long double) on the x87 unit.
    constexpr double ToDouble() const { return BitCast<double>(soft::Narrow<soft::TDoubleFormat>(Value)); }
    constexpr float ToFloat() const { return BitCast<float>(soft::Narrow<soft::TFloatFormat>(Value)); }
    explicit constexpr operator double() const { return ToDouble(); }
    explicit constexpr operator float() const { return ToFloat(); }

    // FCHS and FABS: only the sign bit changes, NaNs included.
    constexpr TSoftExtended operator-() const {
        return TSoftExtended({Value.Significand, static_cast<std::uint16_t>(Value.SignExponent ^ TExtendedBits::SignMask)});
    }
    constexpr TSoftExtended operator+() const { return *this; }
    friend constexpr TSoftExtended fabs(TSoftExtended x) {
        return TSoftExtended({x.Value.Significand, static_cast<std::uint16_t>(x.Value.BiasedExponent())});
    }

    friend constexpr TSoftExtended operator+(TSoftExtended a, TSoftExtended b) {
        if (soft::IsOrdinary(a.Value) && soft::IsOrdinary(b.Value)) [[likely]]
            return TSoftExtended(Sum(a.Value.Negative(), soft::Unpack(a.Value), b.Value.Negative(), soft::Unpack(b.Value)));
        return TSoftExtended(SpecialSum(a.Value, b.Value, false));
    }
    friend constexpr TSoftExtended operator-(TSoftExtended a, TSoftExtended b) {
        if (soft::IsOrdinary(a.Value) && soft::IsOrdinary(b.Value)) [[likely]]
            return TSoftExtended(Sum(a.Value.Negative(), soft::Unpack(a.Value), !b.Value.Negative(), soft::Unpack(b.Value)));
        return TSoftExtended(SpecialSum(a.Value, b.Value, true));
    }
    friend constexpr TSoftExtended operator*(TSoftExtended a, TSoftExtended b) {
        if (soft::IsOrdinary(a.Value) && soft::IsOrdinary(b.Value)) [[likely]]
            return TSoftExtended(Product(a.Value.Negative() != b.Value.Negative(), soft::Unpack(a.Value), soft::Unpack(b.Value)));
        return TSoftExtended(SpecialProduct(a.Value, b.Value));
    }
    friend constexpr TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
        if (soft::IsOrdinary(a.Value) && soft::IsOrdinary(b.Value)) [[likely]]
            return TSoftExtended(Quotient(a.Value.Negative() != b.Value.Negative(), soft::Unpack(a.Value), soft::Unpack(b.Value)));
        return TSoftExtended(SpecialQuotient(a.Value, b.Value));
    }
    // FSQRT.
    friend constexpr TSoftExtended sqrt(TSoftExtended x) {
        if (!x.Value.Negative() && soft::IsOrdinary(x.Value)) [[likely]]
            return TSoftExtended(SquareRoot(soft::Unpack(x.Value)));
        return TSoftExtended(SpecialSquareRoot(x.Value));
    }

    constexpr TSoftExtended& operator+=(TSoftExtended b) { return *this = *this + b; }
    constexpr TSoftExtended& operator-=(TSoftExtended b) { return *this = *this - b; }
    constexpr TSoftExtended& operator*=(TSoftExtended b) { return *this = *this * b; }
    constexpr TSoftExtended& operator/=(TSoftExtended b) { return *this = *this / b; }

    // A NaN (or a rejected encoding) is unordered: all false but !=.
    friend constexpr bool operator==(TSoftExtended a, TSoftExtended b) { return Compare(a.Value, b.Value) == 0; }
    friend constexpr bool operator!=(TSoftExtended a, TSoftExtended b) { return Compare(a.Value, b.Value) != 0; }
    friend constexpr bool operator<(TSoftExtended a, TSoftExtended b) { return Compare(a.Value, b.Value) == -1; }
    friend constexpr bool operator>(TSoftExtended a, TSoftExtended b) { return Compare(a.Value, b.Value) == 1; }
    friend constexpr bool operator<=(TSoftExtended a, TSoftExtended b) {
        const int order = Compare(a.Value, b.Value);
        return order == -1 || order == 0;
    }
    friend constexpr bool operator>=(TSoftExtended a, TSoftExtended b) {
        const int order = Compare(a.Value, b.Value);
        return order == 0 || order == 1;
    }

    // As std::isnan and the others give them for a long double.
    friend constexpr bool isnan(TSoftExtended x) { return soft::IsUnordered(x.Value); }
    friend constexpr bool isinf(TSoftExtended x) { return soft::Classify(x.Value) == soft::TKind::Infinity; }
    friend constexpr bool isfinite(TSoftExtended x) {
        const soft::TKind kind = soft::Classify(x.Value);
        return kind == soft::TKind::Finite || kind == soft::TKind::Zero;
    }
    friend constexpr bool signbit(TSoftExtended x) { return x.Value.Negative(); }

private:
    explicit constexpr TSoftExtended(TExtendedBits bits) : Value(bits) {}

    using u64 = soft::u64;
    using u128 = soft::u128;
    using TUnpacked = soft::TUnpacked;

    // |a| + |b| or |a| - |b| with a's sign, for finite nonzero operands.
    static constexpr TExtendedBits Sum(bool aNegative, TUnpacked a, bool bNegative, TUnpacked b) {
        if (a.Exponent < b.Exponent || (a.Exponent == b.Exponent && a.Significand < b.Significand)) {
            std::swap(a, b);
            std::swap(aNegative, bNegative);
        }
        // 63 bits below the significand; what is shifted further out sticks to bit 0.
        const u128 wide = u128{a.Significand} << 63;
        u128 other = u128{b.Significand} << 63;
        const int distance = a.Exponent - b.Exponent;
        if (distance >= 127) other = 1;
        else if (distance > 0) other = (other >> distance) | ((other << (128 - distance)) != 0);
        const u128 sum = aNegative == bNegative ? wide + other : wide - other;
        if (sum == 0) return soft::Zero(false);  // exact cancellation: +0
        const int shift = soft::CountLeadingZeros(sum);
        return soft::RoundPack(aNegative, a.Exponent + 1 - shift, sum << shift);
    }

    static constexpr TExtendedBits Product(bool negative, TUnpacked a, TUnpacked b) {
        const u128 product = u128{a.Significand} * b.Significand;  // in [2^126, 2^128)
        const int shift = static_cast<int>(~product >> 127);
        return soft::RoundPack(negative, a.Exponent + b.Exponent - soft::Bias + 1 - shift, product << shift);
    }

    // One 128/64 division gives the 64 result bits; the remainder against
    // half the divisor gives the round and sticky bits.
    static constexpr TExtendedBits Quotient(bool negative, TUnpacked a, TUnpacked b) {
        const bool notBelow = a.Significand >= b.Significand;
        const u128 dividend = u128{a.Significand} << (notBelow ? 63 : 64);
        const u64 q = static_cast<u64>(dividend / b.Significand);  // in [2^63, 2^64)
        const u64 r = static_cast<u64>(dividend - u128{q} * b.Significand);
        const u64 rest = b.Significand - r;
        const u64 low = r == 0 ? 0 : r < rest ? 1 : r == rest ? soft::Half : soft::Half | 1;
        return soft::RoundPack(negative, a.Exponent - b.Exponent + soft::Bias - !notBelow, u128{q} << 64 | low);
    }

    // floor(sqrt(n)) for n in [2^126, 2^128).
    static constexpr u64 IntegerSquareRoot(u128 n) {
        u128 x;
        if (std::is_constant_evaluated()) {
            // Newton's iteration from above; it decreases to the floor.
            x = ~u64{0};
            for (u128 next = (x + n / x) >> 1; next < x; next = (x + n / x) >> 1) x = next;
        } else {
            // A double estimate of the top half (about 52 bits right), then one
            // Newton step, leaves it off by at most one.
            const double estimate = std::sqrt(static_cast<double>(static_cast<u64>(n >> 64))) * 0x1p32;
            x = estimate >= 0x1p64 ? ~u64{0} : static_cast<u64>(estimate);
            if (x < soft::IntegerBit) x = soft::IntegerBit;
            x = (x + n / x) >> 1;
            if (x > ~u64{0}) x = ~u64{0};
        }
        while (x * x > n) --x;
        while (n - x * x > 2 * x) ++x;
        return static_cast<u64>(x);
    }

    static constexpr TExtendedBits SquareRoot(TUnpacked a) {
        // n = m * 2^s with (exponent - 63 - s) even, so the root is exact in scale.
        const int exponent = a.Exponent - soft::Bias;
        const int s = (exponent & 1) ? 64 : 63;
        const u128 n = u128{a.Significand} << s;
        const u64 q = IntegerSquareRoot(n);
        const u128 r = n - u128{q} * q;  // never a tie: (q + 1/2)^2 is not an integer
        const u64 low = r == 0 ? 0 : r > q ? soft::Half | 1 : 1;
        return soft::RoundPack(false, soft::Bias + 63 + (exponent - 63 - s) / 2, u128{q} << 64 | low);
    }

    // -1, 0, 1, or 2 for unordered.
    static constexpr int Compare(TExtendedBits a, TExtendedBits b) {
        if (soft::IsUnordered(a) || soft::IsUnordered(b)) return 2;
        const u128 ka = MagnitudeKey(a), kb = MagnitudeKey(b);
        if (ka == 0 && kb == 0) return 0;  // +0 == -0
        const bool an = a.Negative(), bn = b.Negative();
        if (an != bn) return an ? -1 : 1;
        const int order = (ka > kb) - (ka < kb);
        return an ? -order : order;
    }
    // Orders ordered magnitudes; a pseudo-denormal reads as exponent 1.
    static constexpr u128 MagnitudeKey(TExtendedBits x) {
        const int e = x.BiasedExponent();
        return u128{static_cast<u64>(e | (e == 0 && (x.Significand & soft::IntegerBit)))} << 64 | x.Significand;
    }

    static constexpr TExtendedBits SpecialSum(TExtendedBits a, TExtendedBits b, bool subtract);
    static constexpr TExtendedBits SpecialProduct(TExtendedBits a, TExtendedBits b);
    static constexpr TExtendedBits SpecialQuotient(TExtendedBits a, TExtendedBits b);
    static constexpr TExtendedBits SpecialSquareRoot(TExtendedBits a);

    TExtendedBits Value{};
};

}  // namespace rotavix

#include "rotation/soft_extended_special.h"
