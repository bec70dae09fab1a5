#pragma once
// The application object: title, main form, message loop and the display of
// exceptions. One instance, Application, created before WinMain runs and
// destroyed after it returns; it owns the forms made by CreateForm.

#include <string>

#include "platform/component.h"
#include "platform/exceptions.h"

namespace rotavix {

class TForm;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // The title: caption of every exception box and the name the desktop shows.
    std::string Title() const;
    void SetTitle(const std::string& title);

    // Creates the form owned by the application and stores it in reference;
    // the first form created becomes MainForm. On a failing constructor the
    // reference is null again and the exception goes on.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference) {
        reference = nullptr;
        reference = new TFormClass(this);  // on throw the reference stays null
        if (MainForm == nullptr) MainForm = reference;
    }

    void Run();        // shows MainForm and runs the loop until Terminate
    void Terminate();  // ends the loop after what is already queued

    // Called inside a catch block where an event is dispatched: shows the
    // exception being handled (an Exception through ShowException).
    void HandleException(TObject* sender);
    void ShowException(const Exception& e);

    TForm* MainForm = nullptr;

private:
    std::string TitleText;
};

extern TApplication* Application;

}  // namespace rotavix
