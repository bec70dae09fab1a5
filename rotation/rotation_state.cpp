/*
 * Defines one namespace-scope record whose floats all start at zero.
 */
#include "rotation/rotation_state.h"

namespace rotavix {

TRotationState RotationState{};

}  // namespace rotavix
