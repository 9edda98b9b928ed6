// A fatal report in the browser goes onto the page, over the show (the page's pindleFatal).
#include "platform/messagebox.h"

#include <emscripten.h>

bool PlatformHasDisplay() { return true; }

void PlatformShowFatalMessage(const char* title, const char* text) {
    EM_ASM(
        {
            if (Module.pindleFatal) Module.pindleFatal(UTF8ToString($0), UTF8ToString($1));
        },
        title, text);
}
