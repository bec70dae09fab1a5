#include "platform/application.h"

#include "platform/forms.h"
#include "platform/math_error_box.h"
#include "platform/win32/dpi.h"
#include "platform/win32/error_box.h"
#include "platform/win32/native.h"
#include "platform/win32/window_classes.h"

namespace rotavix::internal {
namespace {

constexpr wchar_t ApplicationClass[] = L"RotavixApplication";
constexpr UINT TerminateMessage = WM_APP + 2;
constexpr UINT ActivateMessage = WM_APP + 3;

// The window that the activation is handed on to when the application's own
// becomes active: the form that was active last. While a box is open every
// window of the program is disabled, and Windows activates the box itself.
HWND ActivationTarget() {
    const HWND form = LastActiveForm();
    return form != nullptr && IsWindow(form) && IsWindowVisible(form) && IsWindowEnabled(form) ? form : nullptr;
}

// The application's window: it has the task-bar button, with the title and
// the icon, and owns every form, which therefore has none of its own. It has
// no size and is never seen otherwise (Wine maps it as one pixel in the
// screen's corner; a window manager that focuses it there has Wine pass the
// focus on to the active form). Minimised (a form's minimise box, the task
// bar), it hides the forms with it, and restored it shows them again;
// activated (the task bar, Alt+Tab), it hands the activation on. Terminate's
// message arrives here too, in the order of the queue, whichever loop is
// running (a box's, too).
LRESULT CALLBACK ApplicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* native = reinterpret_cast<const TNativeApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case TerminateMessage:
            if (native != nullptr && native->EndLoop) native->EndLoop();
            return 0;
        case WM_ACTIVATE:
            // Not from inside the activation itself: once it is over.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) PostMessageW(window, ActivateMessage, 0, 0);
            return DefWindowProcW(window, message, wParam, lParam);
        case ActivateMessage:
            if (GetActiveWindow() == window && IsWindowEnabled(window) && !IsIconic(window)) {
                if (const HWND target = ActivationTarget()) SetActiveWindow(target);
            }
            return 0;
        case WM_CLOSE:
            // The task bar's "Close": as the main form's close box.
            if (Application != nullptr && Application->MainForm != nullptr)
                PostMessageW(WindowOf(*Application->MainForm), WM_CLOSE, 0, 0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND NewApplicationWindow(TNativeApplication& native) {
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = ApplicationProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = ApplicationClass;
        return RegisterClassExW(&windowClass);
    }();
    (void)registered;
    const HWND window = CreateWindowExW(WS_EX_APPWINDOW, ApplicationClass, L"",
                                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                                        0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&native));
    return window;
}

// The executable's file name without ".exe", as the provisional title.
std::string ProgramName() {
    std::string name = ExecutableFileName();
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

}  // namespace

TApplicationHost::TApplicationHost() : NativeApplication(std::make_unique<TNativeApplication>()) {
    BecomeDpiAware();
    NativeApplication->Window = NewApplicationWindow(*NativeApplication);
}

TApplicationHost::~TApplicationHost() {
    SetFormIcons(nullptr, nullptr);  // forms made after this one have none
    if (NativeApplication->Window != nullptr) {
        if (FormOwner() == NativeApplication->Window) SetFormOwner(nullptr);
        DestroyWindow(NativeApplication->Window);
    }
    if (NativeApplication->Icon != nullptr) DestroyIcon(NativeApplication->Icon);
    if (NativeApplication->SmallIcon != nullptr) DestroyIcon(NativeApplication->SmallIcon);
}

TApplication::TApplication() : TComponent(nullptr) {
    NativeApplication->EndLoop = [this] { EndLoop(); };
    SetTitle(ProgramName());
    if (Application == nullptr) {
        Application = this;
        SetFormOwner(NativeApplication->Window);
    }
}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
}

// The exception boxes' caption and the text of the application's window,
// which its task-bar button shows.
void TApplication::SetTitle(const std::string& title) {
    TitleText = title;
    SetWindowTextW(NativeApplication->Window, Widen(title).c_str());
}

// An icon resource of the program, in the sizes Windows shows it at: the
// caption bar's and the task bar's; on the forms and the application's window.
void TApplication::SetIcon(const std::string& path) {
    TNativeApplication& native = *NativeApplication;
    const std::wstring name = Widen(path);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto load = [&](int width, int height) {
        return static_cast<HICON>(LoadImageW(instance, name.c_str(), IMAGE_ICON, width, height, 0));
    };
    const HICON large = load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    const HICON small = load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
    SetFormIcons(large, small);
    ShowFormIcons(native.Window);
    if (native.Icon != nullptr) DestroyIcon(native.Icon);
    if (native.SmallIcon != nullptr) DestroyIcon(native.SmallIcon);
    native.Icon = large;
    native.SmallIcon = small;
}

// Nothing waits for the first paint here: SetIcon shows the icon at once.
void TApplication::ApplyIcon() {}

void TApplication::Run() {
    TNativeApplication& native = *NativeApplication;
    if (MainForm != nullptr) MainForm->Show();
    MSG message;
    while (!native.Terminated && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    native.Terminated = false;
}

// Queued behind the messages already posted, which are still processed; a
// Terminate before Run ends the loop as soon as it starts.
void TApplication::Terminate() { PostMessageW(NativeApplication->Window, TerminateMessage, 0, 0); }

void TApplication::EndLoop() { NativeApplication->Terminated = true; }

// Placed over the window it interrupts.
void TApplication::ShowException(const Exception& e) {
    ShowErrorBox(Widen(TitleText), Widen(ExceptionBoxText(e.Message)), GetActiveWindow());
}

// The launcher's show command reaches the main form through Show (SW_SHOWDEFAULT).
int StartUp(TEntryRoutine entry, char** commandLine) {
    TApplication application;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (FindResourceW(instance, L"MAINICON", MAKEINTRESOURCEW(14)) != nullptr) application.SetIcon("MAINICON");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
    return entry(instance, nullptr, commandLine, show);
}

}  // namespace rotavix::internal
