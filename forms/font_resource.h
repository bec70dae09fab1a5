#pragma once
// Fonts as a form resource stores them: a face name and a height in device
// pixels, negative for the character height (the em), positive for the cell.

#include <string_view>

namespace rotavix::internal {

struct TFontResource {
    std::string_view Name;
    int Height;
};

}  // namespace rotavix::internal
