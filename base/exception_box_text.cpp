/*
 * Tests only the last byte, unsigned so that non-ASCII endings also gain a full stop.
 */
#include "base/exception_box_text.h"

namespace rotavix {

std::string ExceptionBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}

}  // namespace rotavix
