/*
 * Shows a fatal error box through SDL only when DISPLAY or WAYLAND_DISPLAY is non-empty and
 * PINDLE_NO_MESSAGE_BOX is unset, empty or begins with '0'.
 */
#include "platform/messagebox.h"

#include <SDL.h>
#include <cstdlib>

bool PlatformHasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void PlatformShowFatalMessage(const char* title, const char* text) {
    const char* off = std::getenv("PINDLE_NO_MESSAGE_BOX");
    if ((off && *off && *off != '0') || !PlatformHasDisplay()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}
