/*
 * Flattens the controls' parent links into one Tab sequence, by a depth-first walk that starts at
 * the form, the empty parent name, and appends to a single vector.
 */
#include "forms/tab_order.h"

#include <algorithm>

namespace rotavix::internal {
namespace {

void AppendTabStops(std::span<const TControlResource> controls, std::string_view parent,
                    std::vector<std::size_t>& order) {
    std::vector<std::size_t> children;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].Parent == parent && controls[i].TabOrder != NoTabOrder) children.push_back(i);
    std::stable_sort(children.begin(), children.end(),
                     [&](std::size_t a, std::size_t b) { return controls[a].TabOrder < controls[b].TabOrder; });
    for (const std::size_t child : children) {
        if (TakesFocus(controls[child].ClassName)) order.push_back(child);
        // Under GroupBox1 this appends EdtRz, EdtRy and EdtRx before the loop reaches Button1. A
        // control with a tab order needs a nonempty name: an empty one would restart the walk at
        // the form, without end.
        AppendTabStops(controls, controls[child].Name, order);
    }
}

}  // namespace

bool TakesFocus(std::string_view className) { return className == "TEdit" || className == "TButton"; }

std::vector<std::size_t> TabStopOrder(std::span<const TControlResource> controls) {
    std::vector<std::size_t> order;
    AppendTabStops(controls, "", order);
    return order;
}

}  // namespace rotavix::internal
