#pragma once
// The error box that both the exception box and the math-error box are: the
// error icon, plain text, OK only, modal for the whole application and brought
// to the front.

class QString;
class QWidget;

namespace rotavix::internal {

// Shows the box over parent (none: on its own) and returns once OK has
// closed it. The window that was active before then gets the activation back
// and its focus where it was: a bare X server without a window manager does
// not do that by itself, and typing would go nowhere.
void ShowErrorBox(const QString& caption, const QString& text, QWidget* parent);

}  // namespace rotavix::internal
