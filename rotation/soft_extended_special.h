#pragma once
// TSoftExtended's operations outside the fast path: zeros, infinities, NaNs,
// rejected encodings and denormal operands, with the x87 unit's results.
// Included by soft_extended.h only.

#include "rotation/soft_extended.h"

namespace rotavix {
namespace soft {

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

}  // namespace soft

constexpr TExtendedBits TSoftExtended::SpecialSum(TExtendedBits a, TExtendedBits b, bool subtract) {
    using soft::TKind;
    const TKind ka = soft::Classify(a), kb = soft::Classify(b);
    TExtendedBits result;
    // A NaN keeps its own sign: FSUB does not flip it.
    if (soft::NaNResult(ka, kb, a, b, result)) return result;
    const bool an = a.Negative(), bn = b.Negative() != subtract;
    if (ka == TKind::Infinity) return kb == TKind::Infinity && an != bn ? soft::DefaultNaN : soft::Infinity(an);
    if (kb == TKind::Infinity) return soft::Infinity(bn);
    if (ka == TKind::Zero) return kb == TKind::Zero ? soft::Zero(an && bn) : soft::Canonical(bn, b);
    if (kb == TKind::Zero) return soft::Canonical(an, a);
    return Sum(an, soft::Unpack(a), bn, soft::Unpack(b));
}

constexpr TExtendedBits TSoftExtended::SpecialProduct(TExtendedBits a, TExtendedBits b) {
    using soft::TKind;
    const TKind ka = soft::Classify(a), kb = soft::Classify(b);
    TExtendedBits result;
    if (soft::NaNResult(ka, kb, a, b, result)) return result;
    const bool negative = a.Negative() != b.Negative();
    const bool zero = ka == TKind::Zero || kb == TKind::Zero;
    if (ka == TKind::Infinity || kb == TKind::Infinity) return zero ? soft::DefaultNaN : soft::Infinity(negative);
    if (zero) return soft::Zero(negative);
    return Product(negative, soft::Unpack(a), soft::Unpack(b));
}

constexpr TExtendedBits TSoftExtended::SpecialQuotient(TExtendedBits a, TExtendedBits b) {
    using soft::TKind;
    const TKind ka = soft::Classify(a), kb = soft::Classify(b);
    TExtendedBits result;
    if (soft::NaNResult(ka, kb, a, b, result)) return result;
    const bool negative = a.Negative() != b.Negative();
    if (ka == TKind::Infinity) return kb == TKind::Infinity ? soft::DefaultNaN : soft::Infinity(negative);
    if (kb == TKind::Infinity) return soft::Zero(negative);
    if (kb == TKind::Zero) return ka == TKind::Zero ? soft::DefaultNaN : soft::Infinity(negative);  // x / 0: masked zero divide
    if (ka == TKind::Zero) return soft::Zero(negative);
    return Quotient(negative, soft::Unpack(a), soft::Unpack(b));
}

constexpr TExtendedBits TSoftExtended::SpecialSquareRoot(TExtendedBits a) {
    using soft::TKind;
    switch (soft::Classify(a)) {
        case TKind::Invalid: return soft::DefaultNaN;
        case TKind::NaN: return {a.Significand | soft::QuietBit, a.SignExponent};
        case TKind::Zero: return a;  // sqrt(-0) = -0
        default: break;
    }
    if (a.Negative()) return soft::DefaultNaN;
    return soft::Classify(a) == TKind::Infinity ? a : SquareRoot(soft::Unpack(a));
}

}  // namespace rotavix
