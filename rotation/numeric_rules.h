#pragma once
// The store and comparison rules. Arithmetic is done in TExtended, the x87
// 80-bit format (64-bit significand, round to nearest even); a value drops to
// float only when it is stored into the record, through StoreFloat.
//
// The x87 mode the conversions run under unmasks invalid operation, division
// by zero and overflow. These are detected here by explicit checks, which give
// the same outcomes as the hardware traps: an overflowing store leaves its
// field unchanged, and a comparison with a NaN takes the "below" branch before
// it faults. A fault is thrown, or noted in the thread's fault record
// (base/fault_record.h), after which the conversion runs on from that outcome.

#include <cstdint>
#include <cstring>

#include "base/fault_record.h"
#include "rotation/extended.h"

namespace rotavix {

// The x87 control word the conversions run under: round to nearest even, 64-bit
// significand. It is 0x1332 with the three fault exceptions masked, because
// the faults are raised by the checks below rather than by hardware traps.
inline constexpr unsigned short ConversionControlWord = 0x1332 | 0x000d;  // = 0x133f

// Runs a conversion under that mode and gives the caller's control word back
// when it ends, by return or by a fault: a library that changed the precision
// or rounding of the x87 unit cannot alter a result, and a program that calls
// the conversions keeps its own mode. MXCSR is neither read nor written.
// Loading the control word costs more than a third of a conversion here,
// so it is loaded only when it differs: a batch that holds one mode around
// many conversions pays for it once. The software type always computes in
// that mode: it has nothing to set.
#if ROTAVIX_SOFTWARE_NUMERICS
class TConversionMode {
public:
    TConversionMode() {}  // user-provided: a scope's mode variable is not "unused"
    TConversionMode(const TConversionMode&) = delete;
    TConversionMode& operator=(const TConversionMode&) = delete;
};
#else
class TConversionMode {
public:
    TConversionMode() {
        asm volatile("fnstcw %0" : "=m"(CallersWord) : : "memory");
        if (CallersWord != ConversionControlWord) {
            const unsigned short word = ConversionControlWord;
            asm volatile("fldcw %0" : : "m"(word) : "memory");
        }
    }
    ~TConversionMode() {
        if (CallersWord != ConversionControlWord) asm volatile("fldcw %0" : : "m"(CallersWord) : "memory");
    }
    TConversionMode(const TConversionMode&) = delete;
    TConversionMode& operator=(const TConversionMode&) = delete;

private:
    unsigned short CallersWord;
};
#endif

// 2^128 * (1 - 2^-25): the smallest magnitude that rounds to infinity as a float.
inline constexpr TExtended FloatOverflowBound = 0x1.ffffffp127;  // exact as a double

// Store rule: round to float, nearest even. A finite value at or beyond the
// bound is an overflow fault and leaves the field as it was; infinities, NaNs
// (with their sign) and tiny values (subnormal or signed zero) store silently.
inline void StoreFloat(float& field, TExtended value) {
#if ROTAVIX_SOFTWARE_NUMERICS
    if (IsFinite(value) && Magnitude(value) >= FloatOverflowBound) [[unlikely]] {
        RaiseOverflow();
        return;
    }
    field = static_cast<float>(value);
#else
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
    if ((stored & 0x7fffffff) == 0x7f800000 && IsFinite(value)) [[unlikely]] {
        std::memcpy(&field, &old, sizeof old);
        RaiseOverflow();
    }
#endif
}

// The sign tests: +1 when difference >= 0 (a zero of either sign counts), else
// -1. An unordered comparison counts as below, so a NaN sets -1, then faults.
inline void StoreSignOf(float& sign, TExtended difference) {
    if (IsNaN(difference)) [[unlikely]] {
        sign = -1.0f;
        RaiseInvalidOp();
        return;
    }
    sign = difference >= 0.0 ? 1.0f : -1.0f;
}

// An ordered comparison of an extended value with a constant; a NaN faults.
inline bool IsAbove(TExtended value, TExtended limit) {
    if (IsNaN(value)) [[unlikely]] {
        RaiseInvalidOp();
        return false;
    }
    return value > limit;
}

inline bool IsBelow(TExtended value, TExtended limit) {
    if (IsNaN(value)) [[unlikely]] {
        RaiseInvalidOp();
        return true;
    }
    return value < limit;
}

}  // namespace rotavix
