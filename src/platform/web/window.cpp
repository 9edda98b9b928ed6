// The SDL window in the browser: the page's canvas with a WebGL2 (OpenGL ES 3.0) context. The
// page takes the full screen itself on Start, a user's gesture, so a fullscreen request keeps
// the canvas at the chosen size and the page scales it. There is no offscreen surface.
#include <emscripten.h>
#include <emscripten/em_js.h>

#include "platform/sdl/offscreensurface.h"
#include "platform/sdl/sdlwindow.h"
#include "platform/video.h"

void SdlSetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

bool SdlEnterFullscreen(SDL_Window*, int, int, int, bool* took, std::string*) {
    *took = false;
    return true;
}

namespace {

// Back after the page's pending work: a message, not a timer, since the browser holds a chain of
// timers to at least 4 ms each. The count of passes is the page's frame counter (the benchmark).
EM_ASYNC_JS(void, YieldToPage, (), {
    Module.pindleFrames = (Module.pindleFrames || 0) + 1;
    if (!Module.pindleFirstFrameTime) Module.pindleFirstFrameTime = performance.now();
    if (!Module.pindleYield) {
        // One channel for the whole show; each pass waits for its own message on it.
        const channel = new MessageChannel();
        let resume = null;
        channel.port1.onmessage = function() {
            const pass = resume;
            resume = null;
            pass();
        };
        Module.pindleYield = function() {
            return new Promise(function(r) {
                resume = r;
                channel.port2.postMessage(0);
            });
        };
    }
    await Module.pindleYield();
});

}  // namespace

void PlatformFrameDone() { YieldToPage(); }

OffscreenSurface* OffscreenCreateSurface(int, int, int, int*, std::string* error) {
    *error = "the browser has no offscreen surface";
    return nullptr;
}
bool OffscreenCreateContext(OffscreenSurface*, std::string* error) {
    *error = "the browser has no offscreen surface";
    return false;
}
void OffscreenSwap(OffscreenSurface*) {}
void OffscreenDestroySurface(OffscreenSurface*) {}
bool OffscreenSetSwapInterval(int) { return false; }
