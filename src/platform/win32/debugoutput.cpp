// The debugger output on Windows: OutputDebugStringA, and standard error as well when the
// process has one (a console, a pipe, or the shell that started it under a compatibility layer),
// so that a run from a terminal shows the log as on Linux.
#include "platform/debugoutput.h"

#include <windows.h>

#include <cstdio>

void PlatformDebugOutput(const char* text) {
    OutputDebugStringA(text);
    std::fputs(text, stderr);
    std::fflush(stderr);
}
