// The display modes on Windows, as EnumDisplaySettings reports them for the primary display: every
// mode in the system's order, duplicates included (one for each colour depth and refresh rate).
#include "platform/video.h"

#include <windows.h>

namespace {

PlatformDisplayMode FromDevMode(const DEVMODEA& mode) {
    return {static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight),
            static_cast<int>(mode.dmBitsPerPel), static_cast<int>(mode.dmDisplayFrequency)};
}

}  // namespace

std::vector<PlatformDisplayMode> PlatformListDisplayModes() {
    std::vector<PlatformDisplayMode> modes;
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i)
        modes.push_back(FromDevMode(mode));
    return modes;
}

bool PlatformGetCurrentDisplayMode(PlatformDisplayMode* current) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return false;
    *current = FromDevMode(mode);
    return true;
}
