#pragma once
// The software backend's StoreFloat (the store rule: rotation/numeric_rules.h).

#include "base/fault_record.h"
#include "extended/extended.h"

namespace rotavix::internal {

inline void StoreFloat(float& field, TExtended value) {
    // Rounded first, then checked on the result: a finite value reaches
    // 2^128 * (1 - 2^-25), the overflow bound, exactly when it rounds to an
    // infinity, and then the field keeps its old value.
    const float narrowed = value.ToFloat();
    if ((BitCast<std::uint32_t>(narrowed) & 0x7fffffff) == 0x7f800000 && IsFinite(value)) [[unlikely]] {
        RaiseOverflow();  // thrown, or noted: the field keeps its value
        return;
    }
    field = narrowed;
}

}  // namespace rotavix::internal
