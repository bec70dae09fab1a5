// TSoftExtended's square root, sum, difference, product and quotient against
// the x87 unit's on many operands (the long run of the core tests' samples):
// the radicands of tests/core/square_root_operands.h, and pairs of them with
// random signs for the binary operations. Prints the first differences and a
// count; exits 1 when any differ. x86-64 only.
//
//     rotavix-arith-agreement [--count N] [--seed S]   (N = 10^8 by default)

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

#include "extended/soft_extended.h"
#include "square_root_operands.h"

namespace {

using rotavix::internal::TExtendedBits;
using rotavix::internal::TSoftExtended;

long double Hard(TExtendedBits x) {
    long double v = 0;
    std::memcpy(&v, &x.Significand, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &x.SignExponent, 2);
    return v;
}

TExtendedBits BitsOf(long double v) {
    TExtendedBits x;
    std::memcpy(&x.Significand, &v, 8);
    std::memcpy(&x.SignExponent, reinterpret_cast<const char*>(&v) + 8, 2);
    return x;
}

long long differences = 0;

void Check(const char* op, TExtendedBits a, TExtendedBits b, TExtendedBits soft, long double hard) {
    const TExtendedBits h = BitsOf(hard);
    if (soft == h) return;
    if (++differences <= 10)
        std::printf("%s %04x:%016llx %04x:%016llx: soft %04x:%016llx, x87 %04x:%016llx\n", op, a.SignExponent,
                    static_cast<unsigned long long>(a.Significand), b.SignExponent,
                    static_cast<unsigned long long>(b.Significand), soft.SignExponent,
                    static_cast<unsigned long long>(soft.Significand), h.SignExponent,
                    static_cast<unsigned long long>(h.Significand));
}

}  // namespace

int main(int argc, char** argv) {
    long long count = 100'000'000;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--count") count = std::atoll(argv[i + 1]);
        else if (option == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        else return std::fprintf(stderr, "usage: %s [--count N] [--seed S]\n", argv[0]), 2;
    }
    std::mt19937_64 random(seed);
    for (long long i = 0; i < count; ++i) {
        const TExtendedBits a = rotavix::internal::test::SquareRootOperand(random, i);
        TExtendedBits b = rotavix::internal::test::SquareRootOperand(random, i + 3);
        b.SignExponent |= static_cast<std::uint16_t>(random() & TExtendedBits::SignMask);
        const TSoftExtended sa = TSoftExtended::FromBits(a), sb = TSoftExtended::FromBits(b);
        volatile long double x = Hard(a), y = Hard(b);
        Check("sqrt", a, a, sqrt(sa).Bits(), __builtin_sqrtl(x));
        Check("+", a, b, (sa + sb).Bits(), x + y);
        Check("-", a, b, (sa - sb).Bits(), x - y);
        Check("*", a, b, (sa * sb).Bits(), x * y);
        Check("/", a, b, (sa / sb).Bits(), x / y);
    }
    std::printf("%lld operand pairs, %lld results differ\n", count, differences);
    return differences == 0 ? 0 : 1;
}
