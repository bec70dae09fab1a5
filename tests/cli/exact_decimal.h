#pragma once
// The exact decimal digits of (2k + 1) * 2^e, for texts that sit on or next
// to a rounding boundary: halfway between two floats, doubles or extended
// values, the overflow thresholds. Integer arithmetic only, so the digits are
// the same on any machine.

#include <cstdint>
#include <string>
#include <vector>

namespace rotavix::internal::test {

// The significant digits of a value and the power of ten of the last one:
// value = Digits * 10^LastPower, Digits without leading zeros.
struct TDecimalDigits {
    std::string Digits;
    int LastPower = 0;
};

inline TDecimalDigits ExactDecimal(std::uint64_t k, int e) {
    // A natural number in base 10^9 limbs, least significant first.
    constexpr std::uint32_t Base = 1000000000;
    std::vector<std::uint32_t> limbs;
    const auto multiply = [&limbs](std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs) {
            carry += std::uint64_t{limb} * factor;  // below 2^62
            limb = static_cast<std::uint32_t>(carry % Base);
            carry /= Base;
        }
        for (; carry != 0; carry /= Base) limbs.push_back(static_cast<std::uint32_t>(carry % Base));
    };
    for (std::uint64_t rest = k; rest != 0; rest /= Base) limbs.push_back(static_cast<std::uint32_t>(rest % Base));
    multiply(2, 1);  // 2k + 1, which may need 65 bits
    // For e < 0 the value is (2k + 1) * 5^-e * 10^e.
    const int stride = e < 0 ? 13 : 31;  // 5^13 and 2^31 fit 32 bits
    for (int left = e < 0 ? -e : e; left > 0; left -= stride) {
        std::uint32_t factor = 1;
        for (int i = 0; i < left && i < stride; ++i) factor *= e < 0 ? 5 : 2;
        multiply(factor, 0);
    }
    TDecimalDigits result;
    result.Digits = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(limbs[i]);
        result.Digits.append(9 - limb.size(), '0');
        result.Digits += limb;
    }
    result.LastPower = e < 0 ? e : 0;
    return result;
}

// Digits * 10^LastPower as a text: fixed-point while the exponent is
// moderate, else one digit, a point and an exponent.
inline std::string DecimalText(const TDecimalDigits& d, bool scientific) {
    const int length = static_cast<int>(d.Digits.size());
    if (!scientific && d.LastPower >= 0 && d.LastPower <= 40) return d.Digits + std::string(d.LastPower, '0');
    if (!scientific && d.LastPower < 0 && length + d.LastPower > -40) {
        const int whole = length + d.LastPower;
        if (whole > 0) return d.Digits.substr(0, whole) + '.' + d.Digits.substr(whole);
        return "0." + std::string(-whole, '0') + d.Digits;
    }
    std::string text = d.Digits.substr(0, 1);
    if (length > 1) text += '.' + d.Digits.substr(1);
    return text + 'e' + std::to_string(length - 1 + d.LastPower);
}

}  // namespace rotavix::internal::test
