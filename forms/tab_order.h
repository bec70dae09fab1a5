#pragma once
// The order in which Tab walks a form's controls: siblings by TabOrder (in
// creation order where two are equal), a container's controls right after
// the container; a control without a TabOrder is left out with its controls.
// Tab stops at fields and buttons; a group box passes it on to its controls.
// For the main form: EdtRz, EdtRy, EdtRx, Button1, EdtQ1 ... EdtQ4, Button2, Button3.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "forms/form_resource.h"

namespace rotavix::internal {

// Whether a control of the class takes the focus itself: "TEdit" and "TButton".
bool TakesFocus(std::string_view className);

// The controls where Tab stops, in the order Tab walks them, as indices into controls.
std::vector<std::size_t> TabStopOrder(std::span<const TControlResource> controls);

}  // namespace rotavix::internal
