#include "extended/soft_trig.h"

#include <atomic>
#include <cstdint>

#include "base/bit_cast.h"
#include "extended/soft_atan_taylor.h"
#include "extended/soft_sincos_first_pass.h"
#include "extended/soft_trig_kernels.h"

namespace rotavix::internal {
namespace {

using soft_trig::TApprox;
using wide::TWide;
using wide::u64;

// pi66 / 2 = Pi66Bits * 2^-65, the 66-bit pi of FSIN, FCOS and FSINCOS
// (3.243F6A8885A308D3 hex; the true pi continues 13198A2E...).
constexpr u128 Pi66Bits = (u128{0x3} << 64) | 0x243F6A8885A308D3u;

constexpr std::uint16_t SignBit = TExtendedBits::SignMask;
constexpr TExtendedBits PositiveQuietNaN{0xC000000000000000u, 0x7fff};
constexpr TExtendedBits One{IntegerBit, 0x3fff};
constexpr u64 PiBits = 0xC90FDAA22168C235u;  // pi/4 = PiBits * 2^-64, pi/2 = PiBits * 2^-63, rounded

// The wider pass, which decides every result the first one leaves open.
constexpr int WideWords = 4;

std::atomic<unsigned long long> widePasses{0};

// x = k * pi66/2 + r with |r| <= pi66/4, r exact: k is the integer nearest
// to x / (pi66/2).
struct TReduced {
    u128 Value = 0;  // |r| = Value * 2^-Scale, 0 < Value < 2^66
    int Scale = 0;
    bool Negative = false;  // r < 0
    unsigned Quadrant = 0;  // k mod 4

    // |r| >= 2^-7, the node path's range.
    bool AtLeastNodeTwo() const { return Scale - 7 < 128 && Value >= ShiftLeftWide(u128{1}, Scale - 7); }
    // |r| 2^128 for |r| >= 2^-7, exact: Scale is 65 (k != 0) or, for a double
    // of at least 2^-7 (a multiple of 2^-59), at most 59.
    u128 Fixed128() const { return ShiftLeftWide(Value, 128 - Scale); }
    // |r| as SinCosKernel takes it: Magnitude 2^-Shift, the top bit set.
    void Normalised(TWide<2>& magnitude, int& shift) const {
        const auto high = static_cast<u64>(Value >> 64);
        const int lz = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<u64>(Value));
        magnitude = wide::FromU128(ShiftLeftWide(Value, lz));
        shift = Scale + lz - 128;
    }
};

// floor(2^118 / Pi66Bits), for the quotients below.
constexpr u64 Pi66Reciprocal = static_cast<u64>((~u128{0} >> 10) / Pi66Bits);

// The quotient and remainder of a < 2^118 by Pi66Bits without a 128-bit
// division. With A = floor(a / 2^54) and R = Pi66Reciprocal, a / Pi66Bits
// exceeds A R / 2^64 by less than 2^54 / Pi66Bits + (2^118 / Pi66Bits - R),
// which is below 1 (R falls 0.65 short): the estimate floor(A R / 2^64) is
// low by at most 1. The product q Pi66Bits is formed in words, the high one
// by a 64-bit product: clang would make a 128-bit product of it (and of a
// correction loop a 128-bit division), library calls in WebAssembly.
static_assert((u128{Pi66Reciprocal} + 1) * Pi66Bits >= (u128{1} << 118) + (u128{1} << 54));
u128 DivideByPi66(u128 a, u128& rest) {
    u128 q = MulWide(static_cast<u64>(a >> 54), Pi66Reciprocal) >> 64;
    const auto q64 = static_cast<u64>(q);  // below 2^53
    const u128 low = MulWide(q64, static_cast<u64>(Pi66Bits));
    const u64 high = static_cast<u64>(low >> 64) + q64 * static_cast<u64>(Pi66Bits >> 64);  // q Pi66Bits < 2^118
    rest = a - (u128{high} << 64 | static_cast<u64>(low));
    if (rest >= Pi66Bits) {
        rest -= Pi66Bits;
        ++q;
    }
    return q;
}

// For x = m * 2^e > 0, m < 2^53, x < 2^53.
TReduced Reduce(u64 m, int e) {
    TReduced r;
    // x < pi66/4 exactly when x 2^66 < Pi66Bits; then k = 0 and r = x.
    if (e + 66 < 0 || ShiftLeftWide(u128{m}, e + 66) < Pi66Bits) {
        r.Value = m;
        r.Scale = -e;
        return r;
    }
    // x >= pi66/4 gives e >= -53, so x 2^65 < 2^118 is an integer.
    const u128 x65 = ShiftLeftWide(u128{m}, e + 65);
    u128 rest;  // r 2^65, never 0: Pi66Bits is odd and wider than m
    u128 k = DivideByPi66(x65, rest);
    if (2 * rest > Pi66Bits) {  // never equal, Pi66Bits being odd
        ++k;
        rest = Pi66Bits - rest;
        r.Negative = true;
    }
    r.Value = rest;  // |r| = rest 2^-65 < 2^-1
    r.Scale = 65;
    r.Quadrant = static_cast<unsigned>(k & 3);
    return r;
}

// One result of the sine or cosine: which of sin |r| and cos |r| it is, and its sign.
struct TPick {
    bool Cosine;
    bool Negative;
};

// The sign rules of SinCos: which of sin |r| and cos |r| sin x and cos x are,
// and their signs.
void PickSinCos(bool negative, const TReduced& r, TPick& sinePick, TPick& cosinePick) {
    // sin(k pi/2 + r) is sin r, cos r, -sin r, -cos r for k = 0, 1, 2, 3 (mod 4);
    // cos(k pi/2 + r) is cos r, -sin r, -cos r, sin r; sin(-x) = -sin x.
    const bool odd = r.Quadrant & 1;
    sinePick = {odd, (negative != (r.Quadrant >= 2)) != (!odd && r.Negative)};
    cosinePick = {!odd, (r.Quadrant == 1 || r.Quadrant == 2) != (odd && r.Negative)};
}

template <int N>
bool RoundPicked(const TApprox<N>& sine, const TApprox<N>& cosine, TPick pick, bool force, TExtendedBits& out,
                 u64 errorUnits = soft_trig::ErrorUnits) {
    return soft_trig::RoundToExtended(pick.Cosine ? cosine : sine, pick.Negative, force, out, errorUnits);
}

void SinCos(double x, TExtendedBits* sine, TExtendedBits* cosine) {
    const u64 bits = BitCast<u64>(x);
    const bool negative = bits >> 63;
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    if (biased >= 1023 + 53) {  // |x| >= 2^53, infinities, NaNs: total loss of significance
        if (sine) *sine = PositiveQuietNaN;
        if (cosine) *cosine = PositiveQuietNaN;
        return;
    }
    if ((bits << 1) == 0) {  // sin(+-0) = +-0, cos(+-0) = 1
        if (sine) *sine = {0, static_cast<std::uint16_t>(negative ? SignBit : 0)};
        if (cosine) *cosine = One;
        return;
    }
    const u64 fraction = bits & ((u64{1} << 52) - 1);
    const TReduced r = biased == 0 ? Reduce(fraction, -1074) : Reduce(fraction | u64{1} << 52, biased - 1075);

    TPick sinePick, cosinePick;
    PickSinCos(negative, r, sinePick, cosinePick);

    bool decided = true;
    const bool nodePath = r.AtLeastNodeTwo();
    if (nodePath) [[likely]] {
        // The node path on |r| 2^128 as the reduction gives it, rounded on the
        // u128s: SinCosFirstPass and RoundToExtended for this range without
        // the normalised form between.
        u128 s, c;
        soft_trig::NodeSinCos(r.Fixed128(), s, c);
        if (sine) decided = soft_trig::RoundFine(sinePick.Cosine ? c : s, sinePick.Negative, *sine);
        if (cosine) decided = soft_trig::RoundFine(cosinePick.Cosine ? c : s, cosinePick.Negative, *cosine) && decided;
        if (decided) return;
    }
    TWide<2> magnitude;
    int shift;
    r.Normalised(magnitude, shift);
    if (!nodePath) {
        TApprox<2> s, c;
        const u64 units = soft_trig::SinCosFirstPass(magnitude, shift, s, c);
        if (sine) decided = RoundPicked(s, c, sinePick, false, *sine, units);
        if (cosine) decided = RoundPicked(s, c, cosinePick, false, *cosine, units) && decided;
        if (decided) return;
    }

    widePasses.fetch_add(1, std::memory_order_relaxed);
    TApprox<WideWords> ws, wc;
    soft_trig::SinCosKernel(magnitude, shift, ws, wc);
    if (sine) RoundPicked(ws, wc, sinePick, true, *sine);
    if (cosine) RoundPicked(ws, wc, cosinePick, true, *cosine);
}

// atan t for a normal t = +-significand 2^(e-63).
TExtendedBits NormalAtan(u64 significand, int e, bool negative) {
    const std::uint16_t sign = negative ? SignBit : 0;
    if (e == 0 && significand == IntegerBit) return {PiBits, static_cast<std::uint16_t>(0x3ffe | sign)};  // +-pi/4
    TExtendedBits result;
    // 2^-8 <= |t| < 2^8: the Taylor pass, then where it cannot decide the general passes
    if (e >= -8 && e < 8 && soft_trig::RoundTaylorAtan(soft_trig::TaylorAtan(significand, e), negative, result))
        return result;
    if (soft_trig::RoundToExtended(soft_trig::MagnitudeAtan<2>(significand, e), negative, false, result)) return result;
    widePasses.fetch_add(1, std::memory_order_relaxed);
    soft_trig::RoundToExtended(soft_trig::MagnitudeAtan<WideWords>(significand, e), negative, true, result);
    return result;
}

}  // namespace

TExtendedBits SoftSin(double x) {
    TExtendedBits sine;
    SinCos(x, &sine, nullptr);
    return sine;
}

TExtendedBits SoftCos(double x) {
    TExtendedBits cosine;
    SinCos(x, nullptr, &cosine);
    return cosine;
}

void SoftSinCos(double x, TExtendedBits& sine, TExtendedBits& cosine) { SinCos(x, &sine, &cosine); }

TExtendedBits SoftAtan(TExtendedBits t) {
    const int biased = t.BiasedExponent();
    const u64 significand = t.Significand;
    const bool negative = t.Negative();
    const std::uint16_t sign = negative ? SignBit : 0;
    const bool integerBit = (significand & IntegerBit) != 0;
    if (biased == TExtendedBits::ExponentMask) {
        if (!integerBit) return DefaultNaN;                      // pseudo-infinity, pseudo-NaN
        if ((significand << 1) == 0) return {PiBits, static_cast<std::uint16_t>(0x3fff | sign)};  // +-pi/2
        return {significand | QuietBit, t.SignExponent};         // a NaN keeps sign and payload
    }
    if (biased == 0)  // zero, denormal, pseudo-denormal: below 2^-16382 atan t rounds to t
        return integerBit ? TExtendedBits{significand, static_cast<std::uint16_t>(1 | sign)} : t;
    if (!integerBit) return DefaultNaN;  // unnormal
    return NormalAtan(significand, biased - TExtendedBits::Bias, negative);
}

bool SoftAtanOfQuotient(double y, double x, TExtendedBits& result) {
    const u64 yBits = BitCast<u64>(y), xBits = BitCast<u64>(x);
    const int yExponent = static_cast<int>(yBits >> 52) & 0x7ff, xExponent = static_cast<int>(xBits >> 52) & 0x7ff;
    if (static_cast<unsigned>(yExponent - 1) >= 0x7fe || static_cast<unsigned>(xExponent - 1) >= 0x7fe) return false;
    // y / x rounded to extended, as TSoftExtended divides the widened doubles:
    // the 64 bits of one 128/64 division, then to nearest even by the
    // remainder against the rest of the divisor (the quotient's fraction
    // against 1/2). That side is as good as random, so it is no branch. (Of
    // 53-bit significands no quotient is a tie or rounds up to 2^64; both are
    // kept as TSoftExtended has them.) The quotient of normal doubles lies far
    // inside the extended range.
    const u64 dividend = yBits << 11 | IntegerBit, divisor = xBits << 11 | IntegerBit;
    const bool notBelow = dividend >= divisor;
    u64 remainder;
    const u128 shifted = TimesTwoTo63Or64(dividend, notBelow);
    u64 q = DivideWide(shifted, divisor, remainder);  // in [2^63, 2^64)
    const u64 rest = divisor - remainder;
    q += static_cast<u64>((remainder > rest) | ((remainder == rest) & q));
    int e = yExponent - xExponent - !notBelow;
    if (q == 0) {  // rounded up to 2^64
        q = IntegerBit;
        ++e;
    }
    result = NormalAtan(q, e, (yBits ^ xBits) >> 63);
    return true;
}

// CoarseSinCos within CoarseErrorUnits (11) units of 2^-64, its results
// truncated to units of 2^-62 (below one more): within 2.75 + 1 units.
bool SoftSinCosFixed(double x, TFixed62& sine, TFixed62& cosine) {
    const u64 bits = BitCast<u64>(x);
    const int biased = static_cast<int>(bits >> 52) & 0x7ff;
    static_assert(soft_trig::CoarseErrorUnits / 4.0 + 1 <= FixedSinCosErrorUnits);
    if (biased >= 1023 + 53 || biased == 0) return false;  // also zeros and subnormals, whose |r| is below 2^-7
    const TReduced r = Reduce((bits & ((u64{1} << 52) - 1)) | u64{1} << 52, biased - 1075);
    if (!r.AtLeastNodeTwo()) return false;
    TPick sinePick, cosinePick;
    PickSinCos(bits >> 63, r, sinePick, cosinePick);
    u64 s, c;
    soft_trig::CoarseSinCos(r.Fixed128(), s, c);
    sine = {(sinePick.Cosine ? c : s) >> 2, sinePick.Negative};
    cosine = {(cosinePick.Cosine ? c : s) >> 2, cosinePick.Negative};
    return true;
}

unsigned long long SoftTrigWidePasses() { return widePasses.load(std::memory_order_relaxed); }

}  // namespace rotavix::internal
