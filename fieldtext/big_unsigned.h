#pragma once
// Unsigned integers of any size, for the few exact comparisons the decimal
// reader cannot settle with 128 bits: only the operations it needs.

#include <cstdint>
#include <vector>

namespace rotavix::internal {

class TBigUnsigned {
public:
    explicit TBigUnsigned(std::uint64_t high = 0, std::uint64_t low = 0);

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend);  // *this = *this * factor + addend
    void Divide(std::uint32_t divisor);                             // *this = floor(*this / divisor)
    void MultiplyByPowerOf5(std::int64_t power);                    // power >= 0
    void ShiftLeft(std::int64_t bits);                              // bits >= 0

    int BitLength() const;  // 0 for zero
    // The 64 bits below bit position top (exclusive, at most BitLength()),
    // truncated; bits below position 0 read as 0.
    std::uint64_t BitsBelow(int top) const;

    friend int Compare(const TBigUnsigned& a, const TBigUnsigned& b);  // -1, 0 or 1

private:
    void Trim();

    std::vector<std::uint32_t> Limbs;  // least significant first, no leading zero limb
};

}  // namespace rotavix::internal
