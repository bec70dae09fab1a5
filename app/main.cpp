#include "app/winmain.h"
#include "platform/application.h"

// The start-up code: Application exists while WinMain runs; WinMain is handed
// the command line, which it ignores.
int main(int /*argc*/, char** argv) { return rotavix::internal::StartUp(WinMain, argv); }
