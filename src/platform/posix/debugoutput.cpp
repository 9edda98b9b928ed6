/*
 * Writes debug text to stderr and flushes after each write, so none is held back.
 */
#include "platform/debugoutput.h"

#include <cstdio>

void PlatformDebugOutput(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}
