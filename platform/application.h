#pragma once
// The application object: title, main form, message loop and the display of
// exceptions. One instance, Application, created by StartUp before WinMain
// runs and destroyed after it returns; it owns the forms made by CreateForm.

#include <memory>
#include <string>

#include "base/exception_box_text.h"
#include "base/exceptions.h"
#include "platform/component.h"

namespace rotavix::internal {

class TForm;

// Defined by each form layer (platform/qt/native.h, platform/win32/native.h):
// the toolkit's application, the loop, the icon.
struct TNativeApplication;

// Holds the platform's application. A base listed before TComponent, so that
// the platform outlives the forms that the application object owns and destroys.
class TApplicationHost {
protected:
    TApplicationHost();
    ~TApplicationHost();

    std::unique_ptr<TNativeApplication> NativeApplication;
};

class TApplication : private TApplicationHost, public TComponent {
public:
    // Starts the platform's application (on Qt with a fixed argument list of
    // its own: the user's command line never reaches Qt), unless one exists.
    // The first TApplication becomes Application until it is destroyed.
    TApplication();
    ~TApplication() override;

    void Initialize();
    // The title: caption of every exception box and the name the desktop shows
    // (application name and desktop file name). Provisional: the executable's name.
    std::string Title() const;
    void SetTitle(const std::string& title);

    // The application icon, shown on every window. On Qt a PNG file, or a
    // folder of PNG files of the same image in several sizes (usually a Qt
    // resource path); decoding and handing over every size takes several
    // milliseconds, so until Run's main form has been painted for the first
    // time the icon waits for that: the window appears first, its icon a
    // moment later. On Win32 the name of an icon resource of the program.
    void SetIcon(const std::string& path);

    // Creates the form owned by the application and stores it in reference;
    // the first form created becomes MainForm. On a failing constructor the
    // reference is null again and the exception goes on.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference) {
        reference = nullptr;
        reference = new TFormClass(this);  // on throw the reference stays null
        if (MainForm == nullptr) MainForm = reference;
    }

    // Shows MainForm and runs the loop until Terminate.
    void Run();
    // Ends Run's loop once what is already queued has been processed. A box
    // open at that moment stays until it is closed; then Run returns.
    void Terminate();

    // Called inside a catch block where an event is dispatched: shows the
    // exception being handled through ShowException, with the message that
    // FaultMessage gives it there; outside a catch block it shows nothing.
    void HandleException(TObject* sender);
    void ShowException(const Exception& e);

    TForm* MainForm = nullptr;

private:
    void EndLoop();
    void ApplyIcon();

    std::string TitleText;
};

extern TApplication* Application;

// The start-up code around the program's entry routine: creates Application,
// with the icon "MAINICON" when the program has one (on Qt the resource
// folder ":/MAINICON"), calls entry with the command line, and destroys
// Application, with the forms it owns, once entry has returned. Returns
// entry's result. The platform's application is gone before static
// destruction begins, which Qt does not survive.
using TEntryRoutine = int (*)(void* instance, void* previousInstance, char** commandLine, int showCommand);
int StartUp(TEntryRoutine entry, char** commandLine);

}  // namespace rotavix::internal
