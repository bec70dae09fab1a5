#pragma once
// TSoftExtended's operations outside the fast path: zeros, infinities, NaNs,
// rejected encodings and denormal operands, with the x87 unit's results. Out
// of line and cold, so that the ordinary path of each operation stays short
// and needs few registers.

#include "extended/soft_extended_arith.h"

namespace rotavix::internal::soft {

// A finite value re-encoded: a pseudo-denormal becomes exponent 1.
constexpr TExtendedBits Canonical(bool negative, TExtendedBits x) {
    const TUnpacked u = Unpack(x);
    return RoundPack(negative, u.Exponent, u128{u.Significand} << 64);
}

// A rejected encoding makes any operation invalid; otherwise a NaN operand
// decides the result. Returns true with the result set when either applies.
constexpr bool NaNResult(TKind ka, TKind kb, TExtendedBits a, TExtendedBits b, TExtendedBits& result) {
    if (ka == TKind::Invalid || kb == TKind::Invalid) result = DefaultNaN;
    else if (ka == TKind::NaN || kb == TKind::NaN) result = PropagateNaN(a, b);
    else return false;
    return true;
}

[[gnu::cold, gnu::noinline]] constexpr TExtendedBits SpecialSum(TExtendedBits a, TExtendedBits b, bool subtract) {
    const TKind ka = Classify(a), kb = Classify(b);
    TExtendedBits result;
    // A NaN keeps its own sign: FSUB does not flip it.
    if (NaNResult(ka, kb, a, b, result)) return result;
    const bool an = a.Negative(), bn = b.Negative() != subtract;
    if (ka == TKind::Infinity) return kb == TKind::Infinity && an != bn ? DefaultNaN : Infinity(an);
    if (kb == TKind::Infinity) return Infinity(bn);
    if (ka == TKind::Zero) return kb == TKind::Zero ? Zero(an && bn) : Canonical(bn, b);
    if (kb == TKind::Zero) return Canonical(an, a);
    return Sum(an, Unpack(a), bn, Unpack(b));
}

[[gnu::cold, gnu::noinline]] constexpr TExtendedBits SpecialProduct(TExtendedBits a, TExtendedBits b) {
    const TKind ka = Classify(a), kb = Classify(b);
    TExtendedBits result;
    if (NaNResult(ka, kb, a, b, result)) return result;
    const bool negative = a.Negative() != b.Negative();
    const bool zero = ka == TKind::Zero || kb == TKind::Zero;
    if (ka == TKind::Infinity || kb == TKind::Infinity) return zero ? DefaultNaN : Infinity(negative);
    if (zero) return Zero(negative);
    return Product(negative, Unpack(a), Unpack(b));
}

[[gnu::cold, gnu::noinline]] constexpr TExtendedBits SpecialQuotient(TExtendedBits a, TExtendedBits b) {
    const TKind ka = Classify(a), kb = Classify(b);
    TExtendedBits result;
    if (NaNResult(ka, kb, a, b, result)) return result;
    const bool negative = a.Negative() != b.Negative();
    if (ka == TKind::Infinity) return kb == TKind::Infinity ? DefaultNaN : Infinity(negative);
    if (kb == TKind::Infinity) return Zero(negative);
    if (kb == TKind::Zero) return ka == TKind::Zero ? DefaultNaN : Infinity(negative);  // x / 0: masked zero divide
    if (ka == TKind::Zero) return Zero(negative);
    return Quotient(negative, Unpack(a), Unpack(b));
}

[[gnu::cold, gnu::noinline]] constexpr TExtendedBits SpecialSquareRoot(TExtendedBits a) {
    switch (Classify(a)) {
        case TKind::Invalid: return DefaultNaN;
        case TKind::NaN: return {a.Significand | QuietBit, a.SignExponent};
        case TKind::Zero: return a;  // sqrt(-0) = -0
        default: break;
    }
    if (a.Negative()) return DefaultNaN;
    return Classify(a) == TKind::Infinity ? a : SquareRoot(Unpack(a));
}

}  // namespace rotavix::internal::soft
