#include "app/winmain.h"

#include <exception>

#include "base/exception_box_text.h"
#include "base/exceptions.h"
#include "platform/application.h"
#include "ui/form1.h"

using rotavix::internal::Application;

// An exception that reaches the entry routine gives one box, then the end.
int WinMain(void* /*instance*/, void* /*previousInstance*/, char** /*commandLine*/, int /*showCommand*/) {
    try {
        Application->Initialize();
        Application->SetTitle("Rotavix");
        Application->CreateForm(rotavix::internal::Form1);
        Application->Run();
    } catch (...) {
        Application->ShowException(
            rotavix::internal::Exception(rotavix::internal::FaultMessage(std::current_exception(), rotavix::internal::TFaultSite::Entry)));
    }
    return 0;
}
