#include "app/winmain.h"

// The start-up code: hands the command line to WinMain, which ignores it.
int main(int /*argc*/, char** argv) { return WinMain(nullptr, nullptr, argv, 1); }
