/*
 * Rethrows a caught exception so that its type selects the message, and completes a message for
 * display.
 */
#include "base/exception_box_text.h"

#include "base/exceptions.h"

namespace rotavix::internal {

std::string FaultMessage(const std::exception_ptr& fault, TFaultSite site) {
    try {
        // Exception derives from std::exception, so its handler must stay first or its Message
        // would be lost at the Entry.
        std::rethrow_exception(fault);
    } catch (const Exception& e) {
        return e.Message;
    } catch (const std::exception& e) {
        return site == TFaultSite::Event ? e.what() : "";
    } catch (...) {
        return "";
    }
}

std::string ExceptionBoxText(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
        return message + ".";
    }
    return message;
}

}  // namespace rotavix::internal
