#pragma once
// Reading a group of fields into the record, in three passes: every text is
// copied into its buffer, then every buffer's first comma is folded into a
// point, then each buffer is read and stored into its field in order. A
// reading's overflow fault, or an overflowing store, raises EOverflow there
// and stops the group: later fields keep their values.

#include <array>
#include <cstddef>
#include <string_view>

#include "base/exceptions.h"
#include "fieldtext/field_reading.h"
#include "rotation/numeric_rules.h"
#include "rotation/rotation_state.h"

namespace rotavix::internal {

inline void StoreReading(float& field, const TFieldReading& reading) {
    if (reading.Fault == TFieldFault::Overflow) throw EOverflow();
    StoreFloat(field, reading.Value);
}

template <std::size_t N>
void ReadFieldGroup(const std::array<std::string_view, N>& texts, std::array<TFieldText, N>& buffers,
                    TRotationState& state, const std::array<float TRotationState::*, N>& fields) {
    for (std::size_t i = 0; i < N; ++i) CopyFieldText(texts[i], buffers[i]);
    for (TFieldText& buffer : buffers) FoldDecimalComma(buffer);
    for (std::size_t i = 0; i < N; ++i)
        StoreReading(state.*fields[i], ReadFieldText(buffers[i], ReadableBytes(buffers[i])));
}

// The group as read already, by whoever read it, or given as numbers: each
// reading is stored, or raises its fault, in order; no text is read or changed.
template <std::size_t N>
void StoreFieldGroup(const std::array<TFieldReading, N>& readings, TRotationState& state,
                     const std::array<float TRotationState::*, N>& fields) {
    for (std::size_t i = 0; i < N; ++i) StoreReading(state.*fields[i], readings[i]);
}

}  // namespace rotavix::internal
