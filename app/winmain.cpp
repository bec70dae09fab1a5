#include "app/winmain.h"

#include "platform/application.h"
#include "base/exceptions.h"
#include "ui/form1.h"

using rotavix::Application;
using rotavix::Exception;

int WinMain(void* /*instance*/, void* /*previousInstance*/, char** /*commandLine*/, int /*showCommand*/) {
    try {
        Application->Initialize();
        Application->SetTitle("Rotavix");
        Application->CreateForm(rotavix::Form1);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        // Not an Exception: shown as one with an empty message.
        try {
            throw Exception("");
        } catch (const Exception& e) {
            Application->ShowException(e);
        }
    }
    return 0;
}
