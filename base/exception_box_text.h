#pragma once
// The text of the exception box for a message: a "." is appended when the
// last character's code is above that of "." (letters, digits, "/"); a text
// ending in "." or a lower code (" ", "!", ")") and the empty text stay as
// they are. Bytes compare unsigned. The window and the web page show it.

#include <string>

namespace rotavix {

std::string ExceptionBoxText(const std::string& message);

}  // namespace rotavix
