#pragma once
// The software backend's StoreFloat (the store rule: rotation/numeric_rules.h).

#include "base/exceptions.h"
#include "extended/extended.h"

namespace rotavix {

inline void StoreFloat(float& field, TExtended value) {
    // Rounded first, then checked on the result: a finite value reaches
    // 2^128 * (1 - 2^-25), the overflow bound, exactly when it rounds to an
    // infinity, and then the field keeps its old value.
    const float narrowed = value.ToFloat();
    if ((BitCast<std::uint32_t>(narrowed) & 0x7fffffff) == 0x7f800000 && IsFinite(value)) [[unlikely]]
        throw EOverflow();
    field = narrowed;
}

}  // namespace rotavix
