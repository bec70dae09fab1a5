/*
 * Defines the application members that make no toolkit call of their own, and the global pointer,
 * null at first, that TControl::Click tests before use.
 */
#include "platform/application.h"

#include <exception>

namespace rotavix::internal {

TApplication* Application = nullptr;

void TApplication::Initialize() {}

std::string TApplication::Title() const { return TitleText; }

void TApplication::HandleException(TObject* /*sender*/) {
    if (const std::exception_ptr fault = std::current_exception())
        ShowException(Exception(FaultMessage(fault, TFaultSite::Event)));
}

}  // namespace rotavix::internal
