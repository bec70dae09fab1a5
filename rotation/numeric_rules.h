#pragma once
// The store and comparison rules. Arithmetic is done in long double, the x87
// 80-bit format (64-bit significand, round to nearest even); a value drops to
// float only when it is stored into the record, through StoreFloat.
//
// The x87 mode the conversions run under unmasks invalid operation, division
// by zero and overflow. These are detected here by explicit checks, which give
// the same outcomes as the hardware traps: an overflowing store leaves its
// field unchanged, and a comparison with a NaN takes the "below" branch before
// it faults.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/exceptions.h"

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit format");

namespace rotavix {

// The x87 control word the conversions run under: round to nearest even, 64-bit
// significand. It is 0x1332 with the three fault exceptions masked, because
// the faults are raised by the checks below rather than by hardware traps.
inline constexpr unsigned short ConversionControlWord = 0x1332 | 0x000d;  // = 0x133f

// Sets that mode; called at the start of every conversion, so a library that
// changed the precision or rounding of the x87 unit cannot alter a result.
inline void SetConversionMode() {
    const unsigned short word = ConversionControlWord;
    asm volatile("fldcw %0" : : "m"(word) : "memory");
}

// 2^128 * (1 - 2^-25): the smallest magnitude that rounds to infinity as a float.
inline constexpr long double FloatOverflowBound = 0x1.ffffffp127L;

// Store rule: round to float, nearest even. A finite value at or beyond the
// bound is an overflow fault and leaves the field as it was; infinities, NaNs
// (with their sign) and tiny values (subnormal or signed zero) store silently.
inline void StoreFloat(float& field, long double value) {
    // Stored first, with FST to the field itself (the compiler would pass the
    // float through an SSE register and the stack, and the next step loads the
    // field again), then checked on the stored bits in integer registers, which
    // leaves the x87 unit to the arithmetic: a finite value rounds to infinity
    // exactly when it reaches the bound, and then the field gets its old bits back.
    std::uint32_t old;
    std::memcpy(&old, &field, sizeof old);
    asm("fsts %0" : "=m"(field) : "t"(value));
    std::uint32_t stored;
    std::memcpy(&stored, &field, sizeof stored);
    if ((stored & 0x7fffffff) == 0x7f800000 && !std::isinf(value)) [[unlikely]] {
        std::memcpy(&field, &old, sizeof old);
        throw EOverflow();
    }
}

// The sign tests: +1 when difference >= 0 (a zero of either sign counts), else
// -1. An unordered comparison counts as below, so a NaN sets -1, then faults.
inline void StoreSignOf(float& sign, long double difference) {
    if (std::isnan(difference)) {
        sign = -1.0f;
        throw EInvalidOp();
    }
    sign = difference >= 0.0L ? 1.0f : -1.0f;
}

// An ordered comparison of an extended value with a constant; a NaN faults.
inline bool IsAbove(long double value, long double limit) {
    if (std::isnan(value)) throw EInvalidOp();
    return value > limit;
}

inline bool IsBelow(long double value, long double limit) {
    if (std::isnan(value)) throw EInvalidOp();
    return value < limit;
}

}  // namespace rotavix
