#pragma once
// The user's hands on a form, the same on every form layer: typing, clicking,
// keys, and what the user sees (focus, selection, painted colours). One
// implementation per layer: Qt's test events (tests/qt/), Win32's input
// queue (tests/win32/).

#include <ostream>
#include <string>

#include "platform/button.h"
#include "platform/edit.h"
#include "platform/forms.h"

namespace rotavix::internal::test {

// Shows the form and waits until it is the active window; false if it never is.
bool ShowActive(TForm& form);
// Waits until the form is the active window again (after a box).
bool WaitActive(const TForm& form);

// A mouse click in the middle of the control.
void Click(const TControl& control);
// Clicks into the field, selects all with Ctrl+A and types text over it.
void Type(const TEdit& field, const std::string& text);
// Clicks into the field and pastes text there with Ctrl+V.
void Paste(const TEdit& field, const std::string& text);

enum class TKey {
    Tab,
    BackTab,      // Shift+Tab
    Return,       // the main keyboard's
    Enter,        // the keypad's, as a platform may report it without the keypad flag
    KeypadEnter,  // the keypad's, flagged as such
    Escape,
    Space,
};
// The key pressed and released where the keyboard focus is.
void Press(TKey key);

inline std::string KeyName(TKey key) {
    const char* const names[] = {"Tab", "Shift+Tab", "Return", "Enter", "keypad Enter", "Escape", "Space"};
    return names[static_cast<int>(key)];
}

// Gives control the focus as Tab would.
void FocusByTab(const TControl& control);
// The control of form with the keyboard focus; null if none has it.
TControl* Focused(const TForm& form);
// The selected text of the field with the focus; empty if a button has it.
std::string SelectedText();

// What the native window shows: its caption, whether the control is visible,
// whether child's native window lies inside parent's.
std::string WindowCaption(const TForm& form);
bool IsShown(const TControl& control);
bool IsNativeChild(const TControl& child, const TControl& parent);

struct TRgb {
    int Red, Green, Blue;
    bool operator==(const TRgb&) const = default;
};
inline void PrintTo(const TRgb& rgb, std::ostream* out) {
    *out << "rgb(" << rgb.Red << ", " << rgb.Green << ", " << rgb.Blue << ")";
}
// The colour painted inside the field, right of its text.
TRgb Background(const TEdit& field);
// Whether the field is painted in its stored Color.
bool PaintsItsColor(const TEdit& field);

}  // namespace rotavix::internal::test
