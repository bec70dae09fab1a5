#include "bench/trig_reference.h"

#include <cmath>

namespace rotavix::internal::bench {
namespace {

using i128 = __int128;

// The place of a value in the ordered sequence of extended values (sign apart).
i128 OrderedKey(TExtendedBits v) {
    const int exponent = v.BiasedExponent();
    const i128 magnitude = (static_cast<i128>(exponent > 0 ? exponent - 1 : 0) << 63) + v.Significand;
    return v.Negative() ? -magnitude : magnitude;
}

}  // namespace

std::uint64_t UlpDistance(TExtendedBits a, TExtendedBits b) {
    const i128 d = OrderedKey(a) - OrderedKey(b);
    const i128 magnitude = d < 0 ? -d : d;
    return magnitude > static_cast<i128>(UINT64_MAX) ? UINT64_MAX : static_cast<std::uint64_t>(magnitude);
}

TReference::TReference() {
    mpfr_init2(HalfPi66_, 66);
    mpfr_init2(Wide_, 256);  // holds |x| - k pi66/2 exactly: at most 119 significant bits
    mpfr_init2(Quotient_, 256);
    mpfr_init2(Result_, 64);
    mpfr_set_str(HalfPi66_, "3243F6A8885A308D3", 16, MPFR_RNDN);
    mpfr_mul_2si(HalfPi66_, HalfPi66_, -65, MPFR_RNDN);
}

TReference::~TReference() { mpfr_clears(HalfPi66_, Wide_, Quotient_, Result_, static_cast<mpfr_ptr>(nullptr)); }

TExtendedBits TReference::Result() { return BitsOf(mpfr_get_ld(Result_, MPFR_RNDN)); }

TExtendedBits TReference::Pi66(double x, bool cosine) {
    mpfr_set_d(Wide_, std::fabs(x), MPFR_RNDN);
    // k = nearest integer to |x| / (pi66/2); the quotient is never within
    // 2^-66 of a half, far beyond what 256 bits resolve.
    mpfr_div(Quotient_, Wide_, HalfPi66_, MPFR_RNDN);
    mpfr_rint(Quotient_, Quotient_, MPFR_RNDN);
    const unsigned quadrant = static_cast<unsigned>(mpfr_get_ui(Quotient_, MPFR_RNDN) & 3);
    mpfr_mul(Quotient_, Quotient_, HalfPi66_, MPFR_RNDN);  // exact
    mpfr_sub(Wide_, Wide_, Quotient_, MPFR_RNDN);          // r, exact
    // sin: sin r, cos r, -sin r, -cos r; cos: cos r, -sin r, -cos r, sin r.
    const bool odd = quadrant & 1;
    bool negate;
    if (cosine != odd) {
        mpfr_cos(Result_, Wide_, MPFR_RNDN);
        negate = cosine ? quadrant == 2 : quadrant == 3;
    } else {
        mpfr_sin(Result_, Wide_, MPFR_RNDN);
        negate = cosine ? quadrant == 1 : quadrant == 2;
    }
    if (!cosine && std::signbit(x)) negate = !negate;
    if (negate) mpfr_neg(Result_, Result_, MPFR_RNDN);
    return Result();
}

TExtendedBits TReference::Sin(double x) {
    mpfr_set_d(Wide_, x, MPFR_RNDN);
    mpfr_sin(Result_, Wide_, MPFR_RNDN);
    return Result();
}

TExtendedBits TReference::Cos(double x) {
    mpfr_set_d(Wide_, x, MPFR_RNDN);
    mpfr_cos(Result_, Wide_, MPFR_RNDN);
    return Result();
}

TExtendedBits TReference::Atan(TExtendedBits t) {
    mpfr_set_ld(Wide_, ValueOf(t), MPFR_RNDN);
    mpfr_atan(Result_, Wide_, MPFR_RNDN);
    return Result();
}

}  // namespace rotavix::internal::bench
