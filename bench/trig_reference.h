#pragma once
// The three sources the trig agreement tool compares: the x87 unit's FSIN,
// FCOS and FPATAN, correctly rounded references computed with MPFR, and the
// software functions (which it calls directly). x86-64 only.

#include <mpfr.h>

#include <cstdint>
#include <cstring>

#include "extended/extended_bits.h"

namespace rotavix::internal::bench {

inline TExtendedBits BitsOf(long double v) {
    TExtendedBits bits;
    std::memcpy(&bits.Significand, &v, 8);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&v) + 8, 2);
    return bits;
}

inline long double ValueOf(TExtendedBits bits) {
    long double v = 0;
    std::memcpy(&v, &bits.Significand, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &bits.SignExponent, 2);
    return v;
}

inline TExtendedBits X87Sin(double x) {
    long double v = x;
    asm("fsin" : "+t"(v));
    return BitsOf(v);
}

inline TExtendedBits X87Cos(double x) {
    long double v = x;
    asm("fcos" : "+t"(v));
    return BitsOf(v);
}

inline TExtendedBits X87Atan(TExtendedBits t) {
    long double result;
    asm("fpatan" : "=t"(result) : "0"(1.0L), "u"(ValueOf(t)) : "st(1)");
    return BitsOf(result);
}

// How far apart two finite results are, in units of the last extended bit:
// the distance of their places in the ordered sequence of extended values.
std::uint64_t UlpDistance(TExtendedBits a, TExtendedBits b);

// Correctly rounded (to nearest even, 64-bit significand) sine and cosine of
// x after the reduction by pi66 = 0x3243F6A8885A308D3 * 2^-64 that FSIN uses,
// of x itself (the true pi), and the arctangent. One instance per thread.
class TReference {
public:
    TReference();
    ~TReference();
    TReference(const TReference&) = delete;
    TReference& operator=(const TReference&) = delete;

    TExtendedBits SinPi66(double x) { return Pi66(x, false); }
    TExtendedBits CosPi66(double x) { return Pi66(x, true); }
    TExtendedBits Sin(double x);
    TExtendedBits Cos(double x);
    TExtendedBits Atan(TExtendedBits t);

private:
    TExtendedBits Pi66(double x, bool cosine);
    TExtendedBits Result();

    mpfr_t HalfPi66_, Wide_, Quotient_, Result_;
};

}  // namespace rotavix::internal::bench
