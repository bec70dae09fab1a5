#include "platform/math_error_box.h"

namespace rotavix::internal {

TMathErrorHook MathErrorBoxHook() {
    return {[](void*, std::string_view text) { ShowMathErrorBox(text); }, nullptr};
}

}  // namespace rotavix::internal
