#include "platform/win32/window_classes.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/exceptions.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/edit.h"
#include "platform/win32/dpi.h"

namespace rotavix::internal {
namespace {

constexpr wchar_t NativeProperty[] = L"RotavixNative";

HICON FormIcons[2] = {nullptr, nullptr};  // by ICON_SMALL (0) and ICON_BIG (1)
HWND Owner = nullptr;                     // of the forms
HWND LastActive = nullptr;                // the form that was active last

// Stops every exception at the window procedure that met it.
template <class TBody>
LRESULT Guarded(TBody body) {
    try {
        return body();
    } catch (...) {
        if (Application != nullptr) Application->HandleException(nullptr);
        return 0;
    }
}

// Where a control's window waits for its parent: children need one from the start.
HWND ParkingWindow() {
    static const HWND parking =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return parking;
}

// Tab and Shift+Tab walk the form's tab order, and entering a field by them
// selects its whole text.
void MoveFocusByTab(const TControl& from, bool backwards) {
    const TForm* form = FormOf(from);
    if (form == nullptr) return;
    const std::vector<TControl*>& order = form->TabOrderList();
    const auto at = std::find(order.begin(), order.end(), &from);
    if (at == order.end()) return;
    const std::size_t count = order.size();
    const std::size_t index = static_cast<std::size_t>(at - order.begin());
    TControl* next = order[backwards ? (index + count - 1) % count : (index + 1) % count];
    SetFocus(WindowOf(*next));
    if (dynamic_cast<TEdit*>(next) != nullptr) SendMessageW(WindowOf(*next), EM_SETSEL, 0, -1);
}

bool IsDown(int key) { return GetKeyState(key) < 0; }

// The keys the form layer decides, before the standard control sees them:
// Tab moves the focus; Enter and Escape in a field press nothing; Ctrl+A
// selects a field's text; Enter presses a focused button (not a held one,
// not with Shift or Ctrl), as Space does by itself. No dialog manager runs,
// so no other key presses a button. True when the key is used up.
bool HandleKey(const TNativeControl& native, UINT message, WPARAM key, LPARAM flags) {
    const TControl* control = native.Control;
    const bool field = dynamic_cast<const TEdit*>(control) != nullptr;
    const bool button = dynamic_cast<const TButton*>(control) != nullptr;
    if (message == WM_KEYDOWN) {
        if (key == VK_TAB && !IsDown(VK_CONTROL)) {
            MoveFocusByTab(*control, IsDown(VK_SHIFT));
            return true;
        }
        if (field && (key == VK_RETURN || key == VK_ESCAPE)) return true;
        if (field && key == 'A' && IsDown(VK_CONTROL) && !IsDown(VK_SHIFT)) {
            SendMessageW(native.Window, EM_SETSEL, 0, -1);
            return true;
        }
        if (button && key == VK_RETURN && !IsDown(VK_CONTROL) && !IsDown(VK_SHIFT)) {
            const bool repeated = (flags & (1 << 30)) != 0;
            if (!repeated && native.Command) native.Command();
            return true;
        }
    }
    if (message == WM_CHAR) {
        if (key == L'\t') return true;
        // Enter, Ctrl+Enter, Escape and Ctrl+A as characters: a field would beep.
        if (field && (key == L'\r' || key == L'\n' || key == 0x1B || key == 0x01)) return true;
        if (button && (key == L'\r' || key == L'\n')) return true;
    }
    return false;
}

LRESULT CALLBACK ControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TNativeControl* native = NativeOfWindow(window);
    if (native == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC classProcedure = native->ClassProcedure;
    if (message == WM_NCDESTROY) {
        RemovePropW(window, NativeProperty);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure));
        native->Window = nullptr;
        return CallWindowProcW(classProcedure, window, message, wParam, lParam);
    }
    return Guarded([&]() -> LRESULT {
        if (HandleKey(*native, message, wParam, lParam)) return 0;
        return CallWindowProcW(classProcedure, window, message, wParam, lParam);
    });
}

// What every window that holds controls does: runs a button's click, paints
// the controls' backgrounds in their colours and its own in its own.
bool HandleContainerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
                const TNativeControl* child = NativeOfWindow(reinterpret_cast<HWND>(lParam));
                if (child != nullptr && child->Command) child->Command();
                result = 0;
                return true;
            }
            return false;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // A group box's frame has no part of its own: it is painted as its group.
            const TNativeControl* child = NativeOfWindow(reinterpret_cast<HWND>(lParam));
            if (child == nullptr) child = NativeOfWindow(window);
            if (child == nullptr) return false;
            const HDC context = reinterpret_cast<HDC>(wParam);
            SetBkColor(context, child->Background);
            SetTextColor(context, GetSysColor(COLOR_WINDOWTEXT));
            result = reinterpret_cast<LRESULT>(child->Brush);
            return true;
        }
        case WM_ERASEBKGND: {
            const TNativeControl* own = NativeOfWindow(window);
            if (own == nullptr) return false;
            RECT area;
            GetClientRect(window, &area);
            FillRect(reinterpret_cast<HDC>(wParam), &area, own->Brush);
            result = 1;
            return true;
        }
        default:
            return false;
    }
}

void ForgetWindow(HWND window) {
    if (TNativeControl* native = NativeOfWindow(window); native != nullptr && native->Window == window)
        native->Window = nullptr;
    RemovePropW(window, NativeProperty);
}

// The form's client window and the group boxes.
LRESULT CALLBACK ContainerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        ForgetWindow(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return Guarded([&]() -> LRESULT {
        LRESULT result = 0;
        if (HandleContainerMessage(window, message, wParam, lParam, result)) return result;
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            auto* form = dynamic_cast<TNativeForm*>(NativeOfWindow(window));
            if (form != nullptr && form->Client == window && form->FirstPaint)
                PostMessageW(form->Window, FirstPaintMessage, 0, 0);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

// The focus goes back where it was when the form was left; the first time,
// and where that control is gone, to the first control in tab order.
void RestoreFocus(HWND window, TNativeForm& form) {
    if (form.SavedFocus != nullptr && IsWindow(form.SavedFocus) && IsChild(window, form.SavedFocus)) {
        SetFocus(form.SavedFocus);
        return;
    }
    const auto* control = dynamic_cast<const TForm*>(form.Control);
    if (control != nullptr && !control->TabOrderList().empty()) SetFocus(WindowOf(*control->TabOrderList().front()));
}

void Scroll(TNativeForm& form, int bar, int request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(form.Window, bar, &info);
    constexpr int Line = 16;
    int position = info.nPos;
    switch (request) {
        case SB_LINEUP: position -= Line; break;
        case SB_LINEDOWN: position += Line; break;
        case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
        case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = info.nTrackPos; break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = info.nMax; break;
        default: return;
    }
    (bar == SB_HORZ ? form.Scrolled.x : form.Scrolled.y) = position;
    LayOutClient(form);
}

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        ForgetWindow(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* form = dynamic_cast<TNativeForm*>(NativeOfWindow(window));
    if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return Guarded([&]() -> LRESULT {
        LRESULT result = 0;
        if (HandleContainerMessage(window, message, wParam, lParam, result)) return result;
        auto* control = static_cast<TForm*>(form->Control);
        switch (message) {
            case WM_ACTIVATE:
                if (LOWORD(wParam) == WA_INACTIVE) {
                    const HWND focus = GetFocus();
                    if (focus != nullptr && IsChild(window, focus)) form->SavedFocus = focus;
                    return 0;
                }
                LastActive = window;
                if (!form->Activated) {
                    form->Activated = true;
                    control->FirstActivated();
                } else {
                    RestoreFocus(window, *form);
                }
                return 0;
            case WM_SETFOCUS:
                RestoreFocus(window, *form);
                return 0;
            case WM_CLOSE:
                // Closed by its close box, Alt+F4 or the window menu: hidden,
                // and the end of the application for the main form.
                ShowWindow(window, SW_HIDE);
                if (Application != nullptr && Application->MainForm == control) Application->Terminate();
                return 0;
            case WM_SYSCOMMAND:
                // A form has no task-bar button to come back from: the
                // minimise box minimises the application's window, which
                // hides the forms with it.
                if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                    if (const HWND owner = GetWindow(window, GW_OWNER)) return SendMessageW(owner, message, wParam, lParam);
                }
                return DefWindowProcW(window, message, wParam, lParam);
            case MinimizedMessage:
                // Minimised otherwise (started minimised): restored, hidden.
                if (const HWND owner = GetWindow(window, GW_OWNER); owner != nullptr && IsIconic(window)) {
                    ShowWindow(window, SW_SHOWNOACTIVATE);
                    SendMessageW(owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                }
                return 0;
            case WM_SIZE:
                if (wParam == SIZE_MINIMIZED) PostMessageW(window, MinimizedMessage, 0, 0);
                LayOutClient(*form);
                return 0;
            case WM_HSCROLL:
            case WM_VSCROLL:
                Scroll(*form, message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
                return 0;
            case WM_DPICHANGED: {
                // On a monitor of another resolution the controls are laid
                // out for it, and the outer frame keeps its size in device
                // pixels, as it does at start; it only moves.
                form->PixelsPerInch = HIWORD(wParam);
                control->Rescale();
                const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
                SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                return 0;
            }
            case FirstPaintMessage:
                if (form->FirstPaint) {
                    const std::function<void()> done = std::move(form->FirstPaint);
                    form->FirstPaint = nullptr;
                    done();
                }
                return 0;
            default:
                return DefWindowProcW(window, message, wParam, lParam);
        }
    });
}

void RegisterWindowClasses() {
    static const bool registered = [] {
        BecomeDpiAware();
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        const struct {
            const wchar_t* Name;
            WNDPROC Procedure;
        } classes[] = {
            {FormClass, FormProcedure}, {ClientClass, ContainerProcedure}, {GroupBoxClass, ContainerProcedure}};
        for (const auto& entry : classes) {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = entry.Procedure;
            windowClass.hInstance = instance;
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.lpszClassName = entry.Name;
            RegisterClassExW(&windowClass);
        }
        return true;
    }();
    (void)registered;
}

bool IsOwnClass(const wchar_t* className) {
    return className == FormClass || className == ClientClass || className == GroupBoxClass;
}

}  // namespace

HWND CreateNativeWindow(TNativeControl& native, const wchar_t* className, DWORD style, DWORD extendedStyle) {
    RegisterWindowClasses();
    const bool child = (style & WS_CHILD) != 0;
    const HWND window = CreateWindowExW(extendedStyle, className, L"", style, 0, 0, 0, 0,
                                        child ? ParkingWindow() : Owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) throw Exception("A window of the class " + Narrow(className) + " cannot be created");
    native.Window = window;
    native.Client = window;
    SetPropW(window, NativeProperty, &native);
    if (!IsOwnClass(className)) {
        native.ClassProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProcedure)));
    }
    return window;
}

HWND CreateClientWindow(TNativeControl& owner, const wchar_t* className, HWND parent) {
    const HWND window = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) throw Exception("A window of the class " + Narrow(className) + " cannot be created");
    SetPropW(window, NativeProperty, &owner);
    return window;
}

HWND ParkedParent() { return ParkingWindow(); }

void SetFormOwner(HWND owner) { Owner = owner; }

HWND FormOwner() { return Owner; }

HWND LastActiveForm() { return LastActive; }

void ShowFormIcons(HWND form) {
    SendMessageW(form, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FormIcons[ICON_BIG]));
    SendMessageW(form, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(FormIcons[ICON_SMALL]));
}

void SetFormIcons(HICON large, HICON small) {
    FormIcons[ICON_BIG] = large;
    FormIcons[ICON_SMALL] = small;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            wchar_t name[32];
            if (GetClassNameW(window, name, 32) > 0 && std::wstring_view(name) == FormClass) ShowFormIcons(window);
            return TRUE;
        },
        0);
}

void DetachWindow(HWND window, WNDPROC classProcedure) {
    if (classProcedure != nullptr)
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProcedure));
    RemovePropW(window, NativeProperty);
}

TNativeControl* NativeOfWindow(HWND window) {
    return static_cast<TNativeControl*>(GetPropW(window, NativeProperty));
}

void LayOutClient(TNativeForm& form) {
    if (form.LayingOut || form.Window == nullptr || form.Client == form.Window) return;
    form.LayingOut = true;
    // Showing or hiding a scroll bar changes the client area: until it settles.
    for (int pass = 0; pass < 3; ++pass) {
        RECT area;
        GetClientRect(form.Window, &area);
        const LONG x = std::clamp(form.Scrolled.x, 0L, std::max(0L, form.Extent.cx - area.right));
        const LONG y = std::clamp(form.Scrolled.y, 0L, std::max(0L, form.Extent.cy - area.bottom));
        form.Scrolled = {x, y};
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = static_cast<int>(form.Extent.cx) - 1;
        info.nPage = static_cast<UINT>(area.right);
        info.nPos = static_cast<int>(x);
        SetScrollInfo(form.Window, SB_HORZ, &info, TRUE);
        info.nMax = static_cast<int>(form.Extent.cy) - 1;
        info.nPage = static_cast<UINT>(area.bottom);
        info.nPos = static_cast<int>(y);
        SetScrollInfo(form.Window, SB_VERT, &info, TRUE);
        RECT after;
        GetClientRect(form.Window, &after);
        MoveWindow(form.Client, -x, -y, std::max(after.right, form.Extent.cx), std::max(after.bottom, form.Extent.cy),
                   TRUE);
        if (after.right == area.right && after.bottom == area.bottom) break;
    }
    form.LayingOut = false;
}

}  // namespace rotavix::internal
