// The display modes in the browser: the sizes the page offers (the screen's own, and the usual
// sizes that fit on it), from the page's pindleModes, 32 bits at the screen's rate as 0 Hz.
#include <emscripten.h>

#include "platform/video.h"

namespace {

int ModeCount() {
    return EM_ASM_INT({ return (Module.pindleModes || []).length; });
}

PlatformDisplayMode Mode(int i) {
    PlatformDisplayMode mode;
    mode.width = EM_ASM_INT({ return Module.pindleModes[$0][0]; }, i);
    mode.height = EM_ASM_INT({ return Module.pindleModes[$0][1]; }, i);
    mode.bitsPerPixel = 32;
    mode.refreshRate = 0;
    return mode;
}

}  // namespace

std::vector<PlatformDisplayMode> PlatformListDisplayModes() {
    std::vector<PlatformDisplayMode> modes;
    for (int i = 0; i < ModeCount(); ++i) modes.push_back(Mode(i));
    return modes;
}

bool PlatformGetCurrentDisplayMode(PlatformDisplayMode* mode) {
    if (ModeCount() == 0) return false;
    *mode = Mode(0);  // the page lists the screen's own size first
    return true;
}
