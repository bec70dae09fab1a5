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
//
// Store rule (StoreFloat, each backend's own in backend/float_store.h): round
// to float, nearest even. A finite value at or beyond 2^128 * (1 - 2^-25) is an
// overflow fault and leaves the field as it was; infinities, NaNs (with their
// sign) and tiny values (subnormal or signed zero) store silently.

#include "backend/conversion_mode.h"  // TConversionMode: the mode a conversion runs under
#include "backend/float_store.h"      // StoreFloat, by the store rule above
#include "base/fault_record.h"
#include "extended/extended.h"
#include "extended/written_order.h"

namespace rotavix::internal {

// The sign tests: +1 when difference >= 0 (a zero of either sign counts), else
// -1. An unordered comparison counts as below, so a NaN sets -1, then faults.
inline void StoreSignOf(float& sign, written::TDifferenceSign difference) {
    if (difference == written::TDifferenceSign::Unordered) [[unlikely]] {
        sign = -1.0f;
        RaiseInvalidOp();
        return;
    }
    sign = difference == written::TDifferenceSign::NotNegative ? 1.0f : -1.0f;
}
inline void StoreSignOf(float& sign, TExtended difference) {
    StoreSignOf(sign, IsNaN(difference)       ? written::TDifferenceSign::Unordered
                      : difference >= 0.0     ? written::TDifferenceSign::NotNegative
                                              : written::TDifferenceSign::Negative);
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

}  // namespace rotavix::internal
