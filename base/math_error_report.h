#pragma once
// The math library's domain-error report. sqrt and atan2 call ReportMathError
// with their own name and the kind "DOMAIN"; the text shown is
// "<function>: <kind> error". Where it goes is a hook: the window shows a
// message box, the converter appends the text to its output line.
//
// The hook is per thread, so that parallel converters each collect their own
// reports; a thread that installed none writes the text to standard error.

#include <string_view>

namespace rotavix::internal {

// Receives the finished report text, e.g. "sqrt: DOMAIN error". Must return
// only when the user has seen it (the window's box is modal).
using TMathErrorHandler = void (*)(void* context, std::string_view text);

// Installs handler for the calling thread and returns the one it replaces.
struct TMathErrorHook {
    TMathErrorHandler Handler = nullptr;
    void* Context = nullptr;
};
TMathErrorHook SetMathErrorHook(TMathErrorHook hook);

// Builds the text with "%s: %s error", sets errno to EDOM (33) and calls the
// calling thread's handler.
void ReportMathError(std::string_view function, std::string_view kind);

// Installs a hook for the lifetime of a scope and puts the previous one back.
class TScopedMathErrorHook {
public:
    explicit TScopedMathErrorHook(TMathErrorHook hook) : Previous(SetMathErrorHook(hook)) {}
    ~TScopedMathErrorHook() { SetMathErrorHook(Previous); }
    TScopedMathErrorHook(const TScopedMathErrorHook&) = delete;
    TScopedMathErrorHook& operator=(const TScopedMathErrorHook&) = delete;

private:
    TMathErrorHook Previous;
};

}  // namespace rotavix::internal
