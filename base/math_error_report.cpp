/*
 * Builds the report text and hands it to the calling thread's hook; a hook with a null Handler,
 * each thread's initial state, means standard error.
 */
#include "base/math_error_report.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace rotavix::internal {
namespace {

thread_local TMathErrorHook CurrentHook;

void WriteToStandardError(void*, std::string_view text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace

TMathErrorHook SetMathErrorHook(TMathErrorHook hook) {
    TMathErrorHook previous = CurrentHook;
    CurrentHook = hook;
    return previous;
}

void ReportMathError(std::string_view function, std::string_view kind) {
    std::string text;
    // The 8 covers ": " and " error".
    text.reserve(function.size() + kind.size() + 8);
    text.append(function).append(": ").append(kind).append(" error");
    errno = EDOM;  // 33, the domain-error code; nothing reads it
    // The handler gets a view of the local text, so it must copy what it wants to keep after
    // returning.
    TMathErrorHook hook = CurrentHook;
    if (hook.Handler == nullptr)
        WriteToStandardError(nullptr, text);
    else
        hook.Handler(hook.Context, text);
}

}  // namespace rotavix::internal
