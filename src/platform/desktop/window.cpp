// The SDL window on the desktop (Linux and Windows): a compatibility-profile context, and a
// fullscreen window that switches the display to the chosen mode.
#include "platform/sdl/sdlwindow.h"
#include "platform/setupwindow.h"
#include "platform/video.h"

void SdlSetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

bool SdlEnterFullscreen(SDL_Window* window, int width, int height, int refreshRate, bool* took,
                        std::string* error) {
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    wanted.refresh_rate = refreshRate;
    SDL_DisplayMode closest;
    if (!SDL_GetClosestDisplayMode(0, &wanted, &closest) || closest.w != width ||
        closest.h != height || SDL_SetWindowDisplayMode(window, &closest) != 0 ||
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
        *error = std::string("display mode refused: ") + SDL_GetError();
        return false;
    }
    *took = true;
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

void PlatformFrameDone() {}

bool PlatformGetDirectStart(PlatformDirectStart*) { return false; }
