#include "platform/application.h"

#include "platform/forms.h"
#include "platform/math_error_box.h"
#include "platform/win32/dpi.h"
#include "platform/win32/error_box.h"
#include "platform/win32/native.h"
#include "platform/win32/window_classes.h"

namespace rotavix::internal {
namespace {

constexpr wchar_t MessageWindowClass[] = L"RotavixMessages";
constexpr UINT TerminateMessage = WM_APP + 2;

// The application's window for messages only: Terminate's arrives here, in
// the order of the queue, whichever loop is running (a box's, too).
LRESULT CALLBACK MessageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TerminateMessage) {
        const auto* native = reinterpret_cast<const TNativeApplication*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (native != nullptr && native->EndLoop) native->EndLoop();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND NewMessageWindow(TNativeApplication& native) {
    static const ATOM registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = MessageProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = MessageWindowClass;
        return RegisterClassExW(&windowClass);
    }();
    (void)registered;
    const HWND window = CreateWindowExW(0, MessageWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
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
    NativeApplication->MessageWindow = NewMessageWindow(*NativeApplication);
}

TApplicationHost::~TApplicationHost() {
    SetFormIcons(nullptr, nullptr);  // forms made after this one have none
    if (NativeApplication->MessageWindow != nullptr) DestroyWindow(NativeApplication->MessageWindow);
    if (NativeApplication->Icon != nullptr) DestroyIcon(NativeApplication->Icon);
    if (NativeApplication->SmallIcon != nullptr) DestroyIcon(NativeApplication->SmallIcon);
}

TApplication::TApplication() : TComponent(nullptr), TitleText(ProgramName()) {
    NativeApplication->EndLoop = [this] { EndLoop(); };
    if (Application == nullptr) Application = this;
}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
}

// Windows takes the title from each window's own caption: the title is the
// exception boxes' caption.
void TApplication::SetTitle(const std::string& title) { TitleText = title; }

// An icon resource of the program, in the sizes Windows shows it at: the
// caption bar's and the task bar's.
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
void TApplication::Terminate() { PostMessageW(NativeApplication->MessageWindow, TerminateMessage, 0, 0); }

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
