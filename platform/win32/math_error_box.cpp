#include "platform/math_error_box.h"

#include <windows.h>

#include "platform/win32/error_box.h"
#include "platform/win32/native.h"

namespace rotavix::internal {

std::string ExecutableFileName() {
    // GetModuleFileNameW cuts a path that does not fit: grow until it does.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // After the last backslash, or after the last colon where there is none.
    std::size_t separator = path.find_last_of(L'\\');
    if (separator == std::wstring::npos) separator = path.find_last_of(L':');
    return Narrow(separator == std::wstring::npos ? path : path.substr(separator + 1));
}

// No owner: Windows disables every window of the application while it is open.
void ShowMathErrorBox(std::string_view text) { ShowErrorBox(Widen(ExecutableFileName()), Widen(text), nullptr); }

}  // namespace rotavix::internal
