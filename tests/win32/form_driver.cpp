/*
 * Plays the user's part on Win32 and reads back what the windows then show. Clicks and keys are
 * put into the system's input with SendInput, and messages are run until the queue is quiet, so a
 * caller sees the result as soon as the call returns. Keys reach only the foreground window, so
 * ShowActive or WaitActive has to succeed first. Everything must run on the thread that made the
 * windows, because the message queue, the focus and the active window belong to a thread.
 */
#include "tests/form_driver.h"

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/win32/colors.h"
#include "platform/win32/native.h"
#include "tests/win32/message_pump.h"

namespace rotavix::internal::test {
namespace {

// Input goes through the system's queue, as the user's does: to the window
// under the pointer or with the focus, through TranslateMessage.
void Send(std::vector<INPUT> inputs) {
    // One call for the whole sequence: Windows does not let other input come between the events of
    // a single SendInput.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    ProcessMessages();
}

// One event, a press or a release; a keystroke takes both, with the same extended flag.
INPUT Key(WORD key, bool up, bool extended = false) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

// The modifier goes down first and up last. Left down, it would change every later key and click.
void Chord(WORD modifier, WORD key) {
    Send({Key(modifier, false), Key(key, false), Key(key, true), Key(modifier, true)});
}

// Waits up to five seconds for condition, running messages meanwhile.
template <class TCondition>
bool WaitFor(TCondition condition) {
    // The condition is tested before the clock, so one that already holds returns true without
    // waiting.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        ProcessMessages();
        Sleep(10);
    }
    return true;
}

}  // namespace

void ProcessMessages() {
    // Idle twice in a row, 5 ms apart: what SendInput queued has been seen.
    // A timer's ticks (a box watch's) do not count as work. Never more than
    // ten seconds: a window that keeps the queue busy fails its test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int idle = 0; idle < 2 && std::chrono::steady_clock::now() < end;) {
        MSG message;
        bool any = false;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A pass that finds only WM_TIMER leaves this false and counts as idle; a single other
            // message starts the count again.
            any = any || message.message != WM_TIMER;
            // Makes the character messages out of key messages; without it typed text would not
            // arrive in a field.
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (any) {
            idle = 0;
        } else {
            ++idle;
            // With no handles to wait for, this sleeps for at most 5 ms and wakes early when
            // something new arrives.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
}

bool ShowActive(TForm& form) {
    form.Show();
    return WaitActive(form);
}

bool WaitActive(const TForm& form) {
    // Active is a state within this thread, foreground one of the whole system. SendInput's keys
    // need the second, so both are waited for.
    return WaitFor([&] { return GetActiveWindow() == WindowOf(form) && GetForegroundWindow() == WindowOf(form); });
}

// Aims at the centre of the control's window. The click goes to whatever window lies at that
// point, so the control must be visible and uncovered.
void Click(const TControl& control) {
    RECT bounds;
    GetWindowRect(WindowOf(control), &bounds);
    const int x = (bounds.left + bounds.right) / 2;
    const int y = (bounds.top + bounds.bottom) / 2;
    // Absolute positions are 0 to 65535 across the primary screen.
    INPUT move{};
    move.type = INPUT_MOUSE;
    // Adding 32768, half of 65536, aims at the middle of the pixel. On a screen 1920 wide, x = 1
    // gives 98304 / 1920 = 51, which scales back to 1.49, still pixel 1; without it 34 would scale
    // back to 0.99, pixel 0.
    move.mi.dx = static_cast<LONG>((x * 65536LL + 32768) / GetSystemMetrics(SM_CXSCREEN));
    move.mi.dy = static_cast<LONG>((y * 65536LL + 32768) / GetSystemMetrics(SM_CYSCREEN));
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    INPUT down = move;
    // Press and release carry the position again, so they do not depend on where the pointer is by
    // then.
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    INPUT up = move;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send({move, down, up});
}

// Once the click has put the focus in the field: Ctrl+A, Backspace, the text.
void Type(const TEdit& field, const std::string& text) {
    Click(field);
    // Ctrl is released before Backspace, so that Backspace arrives as a plain key. An empty text
    // sends just these six events and leaves the field empty.
    std::vector<INPUT> keys = {Key(VK_CONTROL, false), Key('A', false), Key('A', true), Key(VK_CONTROL, true),
                               Key(VK_BACK, false),    Key(VK_BACK, true)};
    // Unicode events carry the character itself, so the keyboard layout does not matter. Each
    // UTF-16 unit is a press and a release: "45" adds four events to the six above.
    for (const wchar_t character : Widen(text)) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = character;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        keys.push_back(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        keys.push_back(input);
    }
    Send(keys);
}

// Unlike Type, this does not clear the field first: the text goes in at the caret. It also
// replaces what the clipboard held.
void Paste(const TEdit& field, const std::string& text) {
    const std::wstring wide = Widen(text);
    // CF_UNICODETEXT ends with a zero, hence one character more: two characters take six bytes.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::copy_n(wide.c_str(), wide.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    OpenClipboard(nullptr);
    EmptyClipboard();
    // Once the clipboard has accepted the memory it belongs to the system, so it is not freed
    // here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    Click(field);
    Chord(VK_CONTROL, 'V');
}

void Press(TKey key) {
    switch (key) {
        case TKey::Tab: Send({Key(VK_TAB, false), Key(VK_TAB, true)}); break;
        case TKey::BackTab: Chord(VK_SHIFT, VK_TAB); break;
        case TKey::Return: Send({Key(VK_RETURN, false), Key(VK_RETURN, true)}); break;
        // The keypad's Enter is Return with the extended-key flag.
        case TKey::Enter:
        case TKey::KeypadEnter: Send({Key(VK_RETURN, false, true), Key(VK_RETURN, true, true)}); break;
        case TKey::Escape: Send({Key(VK_ESCAPE, false), Key(VK_ESCAPE, true)}); break;
        case TKey::Space: Send({Key(VK_SPACE, false), Key(VK_SPACE, true)}); break;
    }
}

// Sets the focus directly and sends no Tab key.
void FocusByTab(const TControl& control) {
    SetFocus(WindowOf(control));
    ProcessMessages();
}

// Null when the focus is on none of the form's controls, for instance in another window.
TControl* Focused(const TForm& form) {
    const HWND focus = GetFocus();
    for (TControl* control : form.Controls())
        if (WindowOf(*control) == focus) return control;
    return nullptr;
}

std::string SelectedText() {
    const HWND focus = GetFocus();
    wchar_t className[16] = {};
    GetClassNameW(focus, className, 16);
    if (std::wstring_view(className) != L"Edit") return "";
    DWORD start = 0;
    DWORD end = 0;
    // The positions come through the pointers because the message's return value has only 16 bits
    // for each.
    SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Room for the closing zero, which the resize below drops again. Start and end count UTF-16
    // units, so the selection is cut out before Narrow converts it.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(focus)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(focus, text.data(), static_cast<int>(text.size()))));
    return Narrow(std::wstring_view(text).substr(start, end - start));
}

std::string WindowCaption(const TForm& form) { return WindowText(WindowOf(form)); }

bool IsShown(const TControl& control) { return IsWindowVisible(WindowOf(control)) != FALSE; }

bool IsNativeChild(const TControl& child, const TControl& parent) {
    // Only a direct child counts: a control inside a group box is not a native child of the form.
    return GetParent(WindowOf(child)) == parent.Native().Client;
}

// Read back from the screen, as the user sees it.
TRgb Background(const TEdit& field) {
    const HWND window = WindowOf(field);
    // Painted at once, so that the pixel read below shows the present colour and not an earlier
    // one.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ProcessMessages();
    RECT bounds;
    GetWindowRect(window, &bounds);
    const HDC screen = GetDC(nullptr);
    // Near the right edge at half height, inside the border and clear of a short text that starts
    // at the left.
    const COLORREF color = GetPixel(screen, bounds.right - 5, (bounds.top + bounds.bottom) / 2);
    ReleaseDC(nullptr, screen);
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

// The brush and background colour that the field's parent gives it to paint with.
bool PaintsItsColor(const TEdit& field) {
    const HWND window = WindowOf(field);
    const HDC context = GetDC(window);
    // The message an edit control sends its parent before it paints. The parent answers with the
    // brush and sets the text background in the device context.
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLOREDIT,
                                                             reinterpret_cast<WPARAM>(context),
                                                             reinterpret_cast<LPARAM>(window)));
    // Has to be read before the context is released.
    const COLORREF background = GetBkColor(context);
    ReleaseDC(window, context);
    LOGBRUSH painted{};
    GetObjectW(brush, sizeof painted, &painted);
    const COLORREF stored = ResolveColor(field.Color());
    // Both must match: the brush fills the field, while the background colour lies behind the
    // characters.
    return painted.lbColor == stored && background == stored;
}

}  // namespace rotavix::internal::test
