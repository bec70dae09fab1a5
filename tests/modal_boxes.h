#pragma once
// Drives the message boxes that an action opens: each is read as the user
// sees it, once it is the active window, together with what the window shows
// meanwhile, and closed with a click on OK.

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace rotavix::internal::test {

struct TSeenBox {
    std::string Caption;
    std::string Text;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
    Qt::WindowModality Modality;
    std::string Window;       // describeWindow() while the box was open
    QWidget* Parent;          // the window the box was placed over
    bool Active;              // the box was the active window
};

// Runs action; returns the boxes it opened, in order.
std::vector<TSeenBox> CloseBoxesDuring(const std::function<void()>& action,
                                       const std::function<std::string()>& describeWindow = {});

}  // namespace rotavix::internal::test
