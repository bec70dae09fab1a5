#pragma once
// The software backend's StoreFloat (the store rule: rotation/numeric_rules.h).

#include "base/fault_record.h"
#include "extended/extended.h"

namespace rotavix::internal {

// 2^128 * (1 - 2^-25): the smallest magnitude that rounds to infinity as a float.
inline constexpr TExtended FloatOverflowBound = 0x1.ffffffp127;  // exact as a double

inline void StoreFloat(float& field, TExtended value) {
    if (IsFinite(value) && Magnitude(value) >= FloatOverflowBound) [[unlikely]] {
        RaiseOverflow();  // thrown, or noted: the field keeps its value
        return;
    }
    field = static_cast<float>(value);
}

}  // namespace rotavix::internal