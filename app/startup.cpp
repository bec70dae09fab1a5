// The platform's start-up and shut-down around main: the application object,
// with the program's icon, exists before WinMain runs and is destroyed, with
// the forms it owns, after WinMain has returned.

#include <QtGlobal>

#include "platform/application.h"

static void InitIconResource() { Q_INIT_RESOURCE(rotavix_icons); }

namespace {

struct TPlatformStartup {
    TPlatformStartup() {
        // Registers the embedded icons here, whatever the order of static
        // initialisation between this file and the resource's own.
        InitIconResource();
        App.SetIcon(":/rotavix/MAINICON");
    }
    rotavix::TApplication App;
};

TPlatformStartup Startup;

}  // namespace
