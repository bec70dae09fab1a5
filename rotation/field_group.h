#pragma once
// Reading a group of fields into the record, in three passes: every text is
// copied into its buffer, then every buffer's first comma is folded into a
// point, then each buffer is converted and stored into its field in order. An
// overflowing store (EOverflow) stops the group: later fields keep their values.

#include <array>
#include <cstddef>
#include <string_view>

#include "fieldtext/field_text.h"
#include "rotation/numeric_rules.h"
#include "rotation/rotation_state.h"

namespace rotavix {

template <std::size_t N>
void ReadFieldGroup(const std::array<std::string_view, N>& texts, std::array<TFieldText, N>& buffers,
                    TRotationState& state, const std::array<float TRotationState::*, N>& fields) {
    for (std::size_t i = 0; i < N; ++i) CopyFieldText(texts[i], buffers[i]);
    for (TFieldText& buffer : buffers) FoldDecimalComma(buffer);
    for (std::size_t i = 0; i < N; ++i) StoreFloat(state.*fields[i], ConvertFieldBuffer(buffers[i]));
}

// The numeric entry: each double takes the place of the value a text reads
// as, and is stored by the same rule, in order; texts are neither read nor changed.
template <std::size_t N>
void StoreFieldGroup(const std::array<double, N>& values, TRotationState& state,
                     const std::array<float TRotationState::*, N>& fields) {
    for (std::size_t i = 0; i < N; ++i) StoreFloat(state.*fields[i], values[i]);
}

}  // namespace rotavix
