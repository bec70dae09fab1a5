#pragma once
// The working set of one conversion: the record and the text buffers the field
// texts are read into and the results are written from. Both conversions take
// it first; whoever converts owns one (the window its single instance, each
// converter worker, test and benchmark its own), so nothing is shared.

#include "fieldtext/field_text.h"
#include "rotation/rotation_state.h"

namespace rotavix::internal {

struct TConversion {
    TRotationState State{};
    TAngleTexts AngleText;  // A (EdtRz), B (EdtRy), C (EdtRx)
    TQuatTexts QuatText;    // Q1 (scalar) .. Q4
    TFieldText MatrixText;  // each matrix entry in turn, when the entries are written too
};

}  // namespace rotavix::internal
