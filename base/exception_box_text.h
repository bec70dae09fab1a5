#pragma once
// How a fault is shown: the message an exception gives, and the text of the
// exception box for a message. The window's application object and entry
// routine and the web page's conversions all show faults by these rules.

#include <exception>
#include <string>

namespace rotavix::internal {

// Where a fault was caught; it decides only what an exception of a class
// other than Exception shows.
enum class TFaultSite {
    Event,  // where an event is dispatched: a click handler, one of the page's conversions
    Entry,  // the entry routine, around the start, the message loop and the end
};

// The message of a caught exception (fault is not null):
//   an Exception                   -> its Message       EOverflow() -> "Floating point overflow"
//   another std::exception         -> what() at an Event, "" at the Entry
//   anything else (throw 42)       -> ""
std::string FaultMessage(const std::exception_ptr& fault, TFaultSite site);

// The text of the exception box for a message: a "." is appended when the
// last character's code is above that of "." (letters, digits, "/"); a text
// ending in "." or a lower code (" ", "!", ")") and the empty text stay as
// they are. Bytes compare unsigned.
std::string ExceptionBoxText(const std::string& message);

}  // namespace rotavix::internal
