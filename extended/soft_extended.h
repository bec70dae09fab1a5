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

#include <bit>
#include <cstdint>

#include "base/bit_cast.h"
#include "extended/soft_extended_special.h"

namespace rotavix::internal {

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
        const bool negative = value < 0;
        return TSoftExtended(soft::FromUnsigned(negative, negative ? 0 - static_cast<std::uint64_t>(value)
                                                                   : static_cast<std::uint64_t>(value)));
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
            return TSoftExtended(soft::Sum(a.Value.Negative(), soft::Unpack(a.Value), b.Value.Negative(), soft::Unpack(b.Value)));
        return TSoftExtended(soft::SpecialSum(a.Value, b.Value, false));
    }
    friend constexpr TSoftExtended operator-(TSoftExtended a, TSoftExtended b) {
        if (soft::IsOrdinary(a.Value) && soft::IsOrdinary(b.Value)) [[likely]]
            return TSoftExtended(soft::Sum(a.Value.Negative(), soft::Unpack(a.Value), !b.Value.Negative(), soft::Unpack(b.Value)));
        return TSoftExtended(soft::SpecialSum(a.Value, b.Value, true));
    }
    friend constexpr TSoftExtended operator*(TSoftExtended a, TSoftExtended b) {
        if (soft::IsOrdinary(a.Value) && soft::IsOrdinary(b.Value)) [[likely]]
            return TSoftExtended(soft::Product(a.Value.Negative() != b.Value.Negative(), soft::Unpack(a.Value), soft::Unpack(b.Value)));
        return TSoftExtended(soft::SpecialProduct(a.Value, b.Value));
    }
    friend constexpr TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
        if (soft::IsOrdinary(a.Value) && soft::IsOrdinary(b.Value)) [[likely]]
            return TSoftExtended(soft::Quotient(a.Value.Negative() != b.Value.Negative(), soft::Unpack(a.Value), soft::Unpack(b.Value)));
        return TSoftExtended(soft::SpecialQuotient(a.Value, b.Value));
    }
    // FSQRT.
    friend constexpr TSoftExtended sqrt(TSoftExtended x) {
        if (!x.Value.Negative() && soft::IsOrdinary(x.Value)) [[likely]]
            return TSoftExtended(soft::SquareRoot(soft::Unpack(x.Value)));
        return TSoftExtended(soft::SpecialSquareRoot(x.Value));
    }

    constexpr TSoftExtended& operator+=(TSoftExtended b) { return *this = *this + b; }
    constexpr TSoftExtended& operator-=(TSoftExtended b) { return *this = *this - b; }
    constexpr TSoftExtended& operator*=(TSoftExtended b) { return *this = *this * b; }
    constexpr TSoftExtended& operator/=(TSoftExtended b) { return *this = *this / b; }

    // A NaN (or a rejected encoding) is unordered: all false but !=.
    friend constexpr bool operator==(TSoftExtended a, TSoftExtended b) { return soft::Compare(a.Value, b.Value) == 0; }
    friend constexpr bool operator!=(TSoftExtended a, TSoftExtended b) { return soft::Compare(a.Value, b.Value) != 0; }
    friend constexpr bool operator<(TSoftExtended a, TSoftExtended b) { return soft::Compare(a.Value, b.Value) == -1; }
    friend constexpr bool operator>(TSoftExtended a, TSoftExtended b) { return soft::Compare(a.Value, b.Value) == 1; }
    friend constexpr bool operator<=(TSoftExtended a, TSoftExtended b) {
        const int order = soft::Compare(a.Value, b.Value);
        return order == -1 || order == 0;
    }
    friend constexpr bool operator>=(TSoftExtended a, TSoftExtended b) {
        const int order = soft::Compare(a.Value, b.Value);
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

    TExtendedBits Value{};
};

}  // namespace rotavix::internal
