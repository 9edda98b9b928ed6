// The display modes on Linux, as SDL reports them for the primary display.
#include "platform/video.h"

#include <SDL.h>

namespace {

// Bits per pixel as a desktop reports it: 32 for the 24-bit colour modes stored in four bytes.
int BitsPerPixel(const SDL_DisplayMode& m) {
    return static_cast<int>(SDL_BYTESPERPIXEL(m.format)) * 8;
}

}  // namespace

std::vector<PlatformDisplayMode> PlatformListDisplayModes() {
    std::vector<PlatformDisplayMode> modes;
    if (!PlatformInitVideo()) return modes;
    int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0) break;
        modes.push_back({m.w, m.h, BitsPerPixel(m), m.refresh_rate});
    }
    return modes;
}

bool PlatformGetCurrentDisplayMode(PlatformDisplayMode* mode) {
    SDL_DisplayMode m;
    if (!PlatformInitVideo() || SDL_GetCurrentDisplayMode(0, &m) != 0) return false;
    *mode = {m.w, m.h, BitsPerPixel(m), m.refresh_rate};
    return true;
}
