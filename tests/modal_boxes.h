#pragma once
// Drives the message boxes that an action opens: each is read as the user
// sees it, once it is the active window, together with what the window shows
// meanwhile, and closed with a click on OK. One implementation per form
// layer (tests/qt/, tests/win32/).

#include <functional>
#include <string>
#include <vector>

namespace rotavix::internal::test {

struct TSeenBox {
    std::string Caption;
    std::string Text;
    bool ErrorIcon;         // the error (stop) icon
    bool OkOnly;            // one button, OK
    bool ApplicationModal;  // every other window of the application disabled while it is open
    std::string Window;     // describeWindow() while the box was open
    const void* Owner;      // the native window the box was placed over (a QWidget, an HWND); null for none
    bool Active;            // the box was the active window
};

// Runs action; returns the boxes it opened, in order.
std::vector<TSeenBox> CloseBoxesDuring(const std::function<void()>& action,
                                       const std::function<std::string()>& describeWindow = {});

}  // namespace rotavix::internal::test
