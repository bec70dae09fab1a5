/*
 * Schoolbook arithmetic on 32-bit limbs, with 64-bit intermediates to hold each product and carry.
 * The decimal reader's exact comparison builds one number from digits and one from a halfway
 * point, scales them by powers of 5 and 2, then takes the sign from Compare. Zero is the empty
 * vector; BitLength and Compare depend on the top limb being nonzero.
 */
#include "fieldtext/big_unsigned.h"

#include <bit>
#include <cstddef>

namespace rotavix::internal {

TBigUnsigned::TBigUnsigned(std::uint64_t high, std::uint64_t low) {
    for (std::uint64_t word : {low, high}) {
        Limbs.push_back(static_cast<std::uint32_t>(word));
        Limbs.push_back(static_cast<std::uint32_t>(word >> 32));
    }
    Trim();
}

void TBigUnsigned::MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    // Raw pointers: this loop carries the exact comparisons, also in debug builds.
    std::uint64_t carry = addend;
    for (std::uint32_t *limb = Limbs.data(), *end = limb + Limbs.size(); limb != end; ++limb) {
        // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 stays under 2^64.
        carry += static_cast<std::uint64_t>(*limb) * factor;
        *limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    // For zero the loop does not run, so the addend becomes the first limb.
    if (carry != 0) Limbs.push_back(static_cast<std::uint32_t>(carry));
}

void TBigUnsigned::Divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = Limbs.size(); i-- > 0;) {
        // The remainder is below divisor, so the quotient fits one limb.
        const std::uint64_t current = (remainder << 32) | Limbs[i];
        Limbs[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
}

void TBigUnsigned::MultiplyByPowerOf5(std::int64_t power) {
    constexpr std::uint32_t Pow5To13 = 1220703125;  // the largest power of 5 in 32 bits
    // For power 30, two rounds leave 4, and rest becomes 625.
    for (; power >= 13; power -= 13) MultiplyAdd(Pow5To13, 0);
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= 5;
    if (rest != 1) MultiplyAdd(rest, 0);
}

void TBigUnsigned::ShiftLeft(std::int64_t bits) {
    // Zero must stay empty: inserted low limbs would leave a zero limb on top.
    if (Limbs.empty() || bits == 0) return;
    const int rest = static_cast<int>(bits % 32);
    // With rest 0, the shift by 32 - rest would be undefined for a 32-bit limb.
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : Limbs) {
            const std::uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry != 0) Limbs.push_back(carry);
    }
    Limbs.insert(Limbs.begin(), static_cast<std::size_t>(bits / 32), 0);
}

int TBigUnsigned::BitLength() const {
    return Limbs.empty() ? 0 : static_cast<int>(32 * Limbs.size()) - std::countl_zero(Limbs.back());
}

std::uint64_t TBigUnsigned::BitsBelow(int top) const {
    std::uint64_t bits = 0;
    // For the value 5 and top 3, the result is 101 followed by 61 zero bits.
    for (int bit = top - 1; bit >= top - 64; --bit) {
        bits <<= 1;
        if (bit >= 0 && (Limbs[static_cast<std::size_t>(bit / 32)] >> (bit % 32) & 1) != 0)
            bits |= 1;
    }
    return bits;
}

int Compare(const TBigUnsigned& a, const TBigUnsigned& b) {
    if (a.Limbs.size() != b.Limbs.size()) return a.Limbs.size() < b.Limbs.size() ? -1 : 1;
    for (std::size_t i = a.Limbs.size(); i-- > 0;)
        if (a.Limbs[i] != b.Limbs[i]) return a.Limbs[i] < b.Limbs[i] ? -1 : 1;
    return 0;
}

void TBigUnsigned::Trim() {
    while (!Limbs.empty() && Limbs.back() == 0) Limbs.pop_back();
}

}  // namespace rotavix::internal
