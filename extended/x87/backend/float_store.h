#pragma once
// The x87 backend's StoreFloat (the store rule: rotation/numeric_rules.h).

#include <cstdint>
#include <cstring>

#include "base/fault_record.h"
#include "extended/extended.h"

namespace rotavix::internal {

inline void StoreFloat(float& field, TExtended value) {
    // Stored first, with FST to the field itself (the compiler would pass the
    // float through an SSE register and the stack, and the next step loads the
    // field again), then checked on the stored bits in integer registers, which
    // leaves the x87 unit to the arithmetic: a finite value rounds to infinity
    // exactly when it reaches 2^128 * (1 - 2^-25), and then the field gets its
    // old bits back.
    std::uint32_t old;
    std::memcpy(&old, &field, sizeof old);
    asm("fsts %0" : "=m"(field) : "t"(value));
    std::uint32_t stored;
    std::memcpy(&stored, &field, sizeof stored);
    if ((stored & 0x7fffffff) == 0x7f800000 && IsFinite(value)) [[unlikely]] {
        std::memcpy(&field, &old, sizeof old);
        RaiseOverflow();
    }
}

}  // namespace rotavix::internal
