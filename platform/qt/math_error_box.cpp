/*
 * Shows an error box captioned with the running executable's file name, which is read anew from
 * /proc/self/exe for each box.
 */
#include "platform/math_error_box.h"

#include <QString>

#include <unistd.h>

#include <vector>

#include "platform/qt/error_box.h"

namespace rotavix::internal {

std::string ExecutableFileName() {
    // readlink does not say how long the path is: grow until it fits.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        // A length equal to the buffer's may be a cut path, so 256 bytes read into 256 lead to
        // another try with 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            return path.substr(path.find_last_of('/') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

void ShowMathErrorBox(std::string_view text) {
    ShowErrorBox(QString::fromStdString(ExecutableFileName()),
                 QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), nullptr);
}

}  // namespace rotavix::internal
