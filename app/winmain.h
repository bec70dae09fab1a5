#pragma once
// The program's entry routine, called once by main. Its arguments are the
// module instance, the previous instance (always null), the command line and
// the show command; it reads none of them and returns 0.

int WinMain(void* instance, void* previousInstance, char** commandLine, int showCommand);
