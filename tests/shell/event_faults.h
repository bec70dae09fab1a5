#pragma once
// What escapes the processing of an event, and the text of the one exception
// box that each gives; every form layer's application test raises them all.

#include <functional>
#include <stdexcept>

#include "base/exceptions.h"

namespace rotavix::internal::test {

struct TEventFault {
    const char* Name;
    std::function<void()> Raise;
    const char* Text;
};

inline const TEventFault EventFaults[] = {
    {"EOverflow", [] { throw EOverflow(); }, "Floating point overflow."},
    {"EInvalidOp", [] { throw EInvalidOp(); }, "Invalid floating point operation."},
    {"Exception ending in !", [] { throw Exception("Stop!"); }, "Stop!"},
    {"empty Exception", [] { throw Exception(""); }, ""},
    {"std::exception", [] { throw std::runtime_error("not ours"); }, "not ours."},
    {"not an exception class", [] { throw 42; }, ""},
};

}  // namespace rotavix::internal::test
