#pragma once
// The math-error box that the window shows for a domain error of sqrt or
// atan2: the report text, the executable's own file name as caption, OK only,
// the error icon; modal for the whole application and brought to the front.

#include <string>
#include <string_view>

#include "base/math_error_report.h"

namespace rotavix::internal {

// The last component of the running executable's path, the whole path being
// read however long it is.
std::string ExecutableFileName();

// Shows the box and returns when the user has pressed OK; the window that was
// active then has the activation and its focus back.
void ShowMathErrorBox(std::string_view text);

// The hook that shows the box, to install with TScopedMathErrorHook.
TMathErrorHook MathErrorBoxHook();

}  // namespace rotavix::internal
