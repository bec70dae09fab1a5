#pragma once
// Radicands drawn where the software square root's estimates are tightest:
// significands of a double, next to 2^63 and 2^64, exact squares and their
// neighbours, the neighbours of the midpoints between two roots, full random
// significands, denormals now and then, both exponent parities. Shared by
// the core tests (a short run) and rotavix-arith-agreement (a long one).

#include <cstdint>
#include <random>

#include "extended/extended_bits.h"

namespace rotavix::internal::test {

inline TExtendedBits SquareRootOperand(std::mt19937_64& random, long long i) {
    using u64 = std::uint64_t;
    const u64 top = u64{1} << 63;
    const u64 k = (random() & 0xffffffff) | u64{1} << 31;  // k^2 in [2^62, 2^64); 2k + 2 < 2^34
    u64 m = random();
    switch (i % 8) {
        case 0: m &= ~u64{0x7ff}; break;              // a double's significand
        case 1: m = ~u64{0} - random() % 65536; break;  // below 2^64
        case 2: m = top + random() % 65536; break;      // above 2^63
        case 3: m = k * k; break;                       // exact
        case 4: m = k * k + random() % 5 - 2; break;    // beside an exact square
        case 5: m = top + (k << 1) + 1 + random() % 2; break;  // beside a midpoint (below)
        default: break;
    }
    int e = TExtendedBits::Bias - 40 + static_cast<int>(random() % 80);
    // With an even unbiased exponent m * 2^63 is the radicand of a 64-bit
    // root q = 2^63 + j, and m = 2^63 + 2j + 1 puts it j^2 + j + 1/4 below
    // (q + 1/2)^2, m + 1 above: the closest a radicand comes to a midpoint.
    if (i % 8 == 5) e |= 1;
    if (!(m & top)) {
        m <<= 1;  // k^2 below 2^63: the same square, the other parity
        --e;
    }
    if (i % 97 == 0) {  // a denormal
        m >>= random() % 64;
        e = 0;
    }
    return {m | (e != 0 ? top : 0), static_cast<std::uint16_t>(e)};
}

}  // namespace rotavix::internal::test
