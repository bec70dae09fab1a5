#pragma once
// The software backend's store of an extended value into a float field.

#include "extended/extended.h"

namespace rotavix {

// 2^128 * (1 - 2^-25): the smallest magnitude that rounds to infinity as a float.
inline constexpr TExtended FloatOverflowBound = 0x1.ffffffp127;  // exact as a double

// Rounds value to float, nearest even, into field. False when a finite value
// rounds beyond float's range: then field keeps its bits. Infinities, NaNs
// (with their sign) and tiny values (subnormal or signed zero) store.
inline bool TryStoreFloat(float& field, TExtended value) {
    if (IsFinite(value) && Magnitude(value) >= FloatOverflowBound) return false;
    field = static_cast<float>(value);
    return true;
}

}  // namespace rotavix
