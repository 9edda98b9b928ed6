// The setup dialog in the browser is the page's own setup screen: by the time the program
// starts, the person has chosen there and pressed Start (the page's pindleChoice, an entry's
// text). The address's "?at=" start comes from the page's pindleDirectStart.
#include "platform/setupwindow.h"

#include <emscripten.h>

bool PlatformInitDialogs() { return true; }

int PlatformRunSetupDialog(const std::vector<std::string>& entries, int, const PlatformPicture*) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // clang-format off
        if (EM_ASM_INT({ return UTF8ToString($0) === Module.pindleChoice ? 1 : 0; },
                       entries[i].c_str()))
            return static_cast<int>(i);
        // clang-format on
    }
    return -1;
}

bool PlatformGetDirectStart(PlatformDirectStart* start) {
    if (!EM_ASM_INT({ return Module.pindleDirectStart ? 1 : 0; })) return false;
    start->time = static_cast<float>(EM_ASM_DOUBLE({ return Module.pindleDirectStart.time; }));
    start->paused = EM_ASM_INT({ return Module.pindleDirectStart.paused ? 1 : 0; }) != 0;
    start->width = EM_ASM_INT({ return Module.pindleDirectStart.width; });
    start->height = EM_ASM_INT({ return Module.pindleDirectStart.height; });
    return true;
}
