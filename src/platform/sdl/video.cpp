/*
 * Implements the platform window, GL context and input calls on SDL, or on an offscreen pbuffer
 * when the request asks for one. PlatformCreateWindow makes the hidden window or the surface,
 * PlatformCreateGLContext binds a context to it, PlatformShowWindow shows it, and
 * PlatformDestroyWindow undoes it all. PlatformIsKeyDown maps a virtual-key code back to scancodes
 * and reads both SDL's keyboard state and a latch set by an event watch, so a press released
 * before the query is still seen once.
 */
#include "platform/video.h"

#include <SDL.h>

#include <array>
#include <atomic>

#include "platform/sdl/offscreensurface.h"
#include "platform/sdl/sdlwindow.h"

// Exactly one of window and offscreen is set. context stays null in the offscreen case, and
// fullscreen is true only when SdlEnterFullscreen took the display.
struct PlatformWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    OffscreenSurface* offscreen = nullptr;  // set instead of window for an offscreen request
};

namespace {

// Holds the depth buffer bits of the most recently created window or surface, and is 0 until one
// is made.
int g_depthBits = 0;

// Key presses seen while events were pumped, per scancode, until the next query of that key.
std::array<std::atomic<bool>, SDL_NUM_SCANCODES> g_pressLatch{};

// Runs as each event enters SDL's queue, before PlatformPollEvent takes it. SDL ignores an event
// watch's return value.
int SDLCALL WatchKeys(void*, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN) {
        SDL_Scancode sc = event->key.keysym.scancode;
        if (sc > SDL_SCANCODE_UNKNOWN && sc < SDL_NUM_SCANCODES) g_pressLatch[sc] = true;
    }
    return 1;
}

// Virtual-key code of an SDL key, as the key-down message would carry it.
int VirtualKeyFromSdl(const SDL_Keysym& keysym) {
    SDL_Keycode key = keysym.sym;
    // Letters, digits and F1 to F12 run in order in both codings, so an offset suffices: SDLK_c
    // gives 0x41 + 2 = 0x43, and SDLK_F3 gives 0x70 + 2 = 0x72.
    if (key >= SDLK_a && key <= SDLK_z) return 0x41 + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return 0x30 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 0x61 + (key - SDLK_KP_1);
    switch (key) {
        // SDLK_KP_0 comes after SDLK_KP_9 rather than before SDLK_KP_1, so it is listed apart.
        case SDLK_KP_0:
            return 0x60;
        case SDLK_LEFT:
            return 0x25;
        case SDLK_UP:
            return 0x26;
        case SDLK_RIGHT:
            return 0x27;
        case SDLK_DOWN:
            return 0x28;
        case SDLK_ESCAPE:
            return 0x1B;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 0x0D;
        case SDLK_SPACE:
            return 0x20;
        case SDLK_TAB:
            return 0x09;
        case SDLK_BACKSPACE:
            return 0x08;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 0x10;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 0x11;
        case SDLK_LALT:
        case SDLK_RALT:
            return 0x12;
        case SDLK_PAGEUP:
            return 0x21;
        case SDLK_PAGEDOWN:
            return 0x22;
        case SDLK_END:
            return 0x23;
        case SDLK_HOME:
            return 0x24;
        case SDLK_INSERT:
            return 0x2D;
        case SDLK_DELETE:
            return 0x2E;
        // Unmapped keys give 0, and PlatformPollEvent still reports them as KeyDown with that
        // code.
        default:
            return 0;
    }
}

// Scancodes that a virtual-key code names (two for the side-neutral modifiers).
int ScancodesForVirtualKey(int vk, SDL_Scancode out[2]) {
    // SDL_GetScancodeFromKey follows the current keyboard layout, so a letter's scancode can
    // differ between layouts.
    auto fromKey = [](SDL_Keycode key) { return SDL_GetScancodeFromKey(key); };
    // Each return assigns through the comma operator and yields the count. For example, 0x43 gives
    // SDLK_a + 2, the c key.
    if (vk >= 0x41 && vk <= 0x5A) return out[0] = fromKey(SDLK_a + (vk - 0x41)), 1;
    if (vk >= 0x30 && vk <= 0x39) return out[0] = fromKey(SDLK_0 + (vk - 0x30)), 1;
    if (vk >= 0x70 && vk <= 0x7B) return out[0] = fromKey(SDLK_F1 + (vk - 0x70)), 1;
    switch (vk) {
        case 0x25:
            return out[0] = SDL_SCANCODE_LEFT, 1;
        case 0x26:
            return out[0] = SDL_SCANCODE_UP, 1;
        case 0x27:
            return out[0] = SDL_SCANCODE_RIGHT, 1;
        case 0x28:
            return out[0] = SDL_SCANCODE_DOWN, 1;
        case 0x1B:
            return out[0] = SDL_SCANCODE_ESCAPE, 1;
        case 0x0D:
            return out[0] = SDL_SCANCODE_RETURN, 1;
        case 0x20:
            return out[0] = SDL_SCANCODE_SPACE, 1;
        case 0xA0:
            return out[0] = SDL_SCANCODE_LSHIFT, 1;
        case 0xA1:
            return out[0] = SDL_SCANCODE_RSHIFT, 1;
        case 0xA2:
            return out[0] = SDL_SCANCODE_LCTRL, 1;
        case 0xA3:
            return out[0] = SDL_SCANCODE_RCTRL, 1;
        case 0x10:
            return out[0] = SDL_SCANCODE_LSHIFT, out[1] = SDL_SCANCODE_RSHIFT, 2;
        case 0x11:
            return out[0] = SDL_SCANCODE_LCTRL, out[1] = SDL_SCANCODE_RCTRL, 2;
        default:
            return 0;
    }
}

void SetPixelFormatAttributes(int colorBits, int depthBits) {
    // Below 24 bits the format is 5-6-5, so 16 gives red 5, green 6 and blue 5. From 24 up, each
    // channel gets 8.
    int channel = colorBits >= 24 ? 8 : 5;
    // Resetting drops whatever an earlier depth attempt set. The context attributes come after, so
    // the reset does not clear them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, colorBits >= 24 ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SdlSetContextAttributes();
}

}  // namespace

bool PlatformInitVideo() {
    // The lambda runs once, and its result is cached even when it is a failure, so a failed start
    // is not retried.
    static const bool ok = [] {
        // Signals become the quit event (SDL's default); keep the screen saver away.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // In the browser the main loop gives the page its turn (PlatformFrameDone); SDL must
        // not yield on its own from a swap or a poll deep in the frame.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        SDL_DisableScreenSaver();
        SDL_AddEventWatch(WatchKeys, nullptr);
        return true;
    }();
    return ok;
}

PlatformWindow* PlatformCreateWindow(const PlatformWindowRequest& request, std::string* error) {
    // The offscreen path never starts SDL video, so it gets no window and no event watch.
    if (request.offscreen) {
        if (request.fullscreen) {
            *error = "an offscreen surface can't be fullscreen";
            return nullptr;
        }
        int depth = 0;
        OffscreenSurface* surface =
            OffscreenCreateSurface(request.width, request.height, request.colorBits, &depth, error);
        if (!surface) return nullptr;
        g_depthBits = depth;
        auto* result = new PlatformWindow;
        result->offscreen = surface;
        return result;
    }
    if (!PlatformInitVideo()) {
        *error = SDL_GetError();
        return nullptr;
    }
    // The window stays hidden until PlatformShowWindow. A resizable request that is not fullscreen
    // gets a frame; every other one is borderless and placed at the origin.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    flags |=
        request.resizable && !request.fullscreen ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_BORDERLESS;
    const int position = request.resizable ? SDL_WINDOWPOS_CENTERED : 0;
    SDL_Window* window = nullptr;
    // Depth buffers are tried from the deepest down. The first window SDL accepts fixes
    // g_depthBits, and if all three fail, the error comes from the last attempt.
    for (int depth : {32, 24, 16}) {
        SetPixelFormatAttributes(request.colorBits, depth);
        window = SDL_CreateWindow(request.title, position, position, request.width, request.height,
                                  flags);
        if (window) {
            g_depthBits = depth;
            break;
        }
    }
    if (!window) {
        *error = SDL_GetError();
        return nullptr;
    }
    // fullscreen is set only through took, so a window that never took the display is not asked to
    // give it back.
    auto* result = new PlatformWindow{window, nullptr, false};
    if (request.fullscreen &&
        !SdlEnterFullscreen(window, request.width, request.height, request.refreshRate,
                            &result->fullscreen, error)) {
        // PlatformDestroyWindow gives the display back if took was set, then releases the window.
        PlatformDestroyWindow(result);
        return nullptr;
    }
    return result;
}

bool PlatformCreateGLContext(PlatformWindow* window, std::string* error) {
    if (window->offscreen) return OffscreenCreateContext(window->offscreen, error);
    window->context = SDL_GL_CreateContext(window->window);
    if (!window->context || SDL_GL_MakeCurrent(window->window, window->context) != 0) {
        *error = SDL_GetError();
        return false;
    }
    return true;
}

void PlatformShowWindow(PlatformWindow* window) {
    if (window->offscreen) return;
    SDL_ShowWindow(window->window);
    SDL_RaiseWindow(window->window);
    SDL_SetWindowInputFocus(window->window);
}

void PlatformSwapWindow(PlatformWindow* window) {
    if (window->offscreen)
        OffscreenSwap(window->offscreen);
    else
        SDL_GL_SwapWindow(window->window);
}

bool PlatformSetSwapInterval(int interval) {
    // An SDL context current on this thread takes precedence. Otherwise the offscreen context, if
    // any, is asked.
    if (SDL_GL_GetCurrentContext()) return SDL_GL_SetSwapInterval(interval) == 0;
    return OffscreenSetSwapInterval(interval);
}

void PlatformDestroyWindow(PlatformWindow* window) {
    if (!window) return;
    OffscreenDestroySurface(window->offscreen);
    if (window->fullscreen) {
        SDL_SetWindowFullscreen(window->window, 0);
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (window->context) {
        SDL_GL_MakeCurrent(window->window, nullptr);
        SDL_GL_DeleteContext(window->context);
    }
    if (window->window) SDL_DestroyWindow(window->window);
    delete window;
}

int PlatformGetDepthBits() { return g_depthBits; }

bool PlatformPollEvent(PlatformEvent* event) {
    SDL_Event e;
    // Returns true for every event taken from the queue, including unmapped ones, whose type stays
    // PlatformEvent's default. Callers loop until false.
    if (!SDL_PollEvent(&e)) return false;
    *event = PlatformEvent{};
    switch (e.type) {
        case SDL_QUIT:
            event->type = PlatformEventType::Quit;
            break;
        case SDL_KEYDOWN:
            event->type = PlatformEventType::KeyDown;
            event->virtualKey = VirtualKeyFromSdl(e.key.keysym);
            event->shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            break;
        case SDL_WINDOWEVENT:
            // Only size changes and exposures are mapped, and data1 and data2 carry the new width
            // and height.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                event->type = PlatformEventType::Resized;
                event->width = e.window.data1;
                event->height = e.window.data2;
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                event->type = PlatformEventType::Exposed;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) event->type = PlatformEventType::LeftButtonDown;
            break;
        default:
            break;
    }
    return true;
}

bool PlatformIsKeyDown(int virtualKey) {
    SDL_Scancode codes[2];
    int n = ScancodesForVirtualKey(virtualKey, codes);
    int numKeys = 0;
    const Uint8* state = SDL_GetKeyboardState(&numKeys);
    bool down = false;
    for (int i = 0; i < n; ++i) {
        if (codes[i] <= SDL_SCANCODE_UNKNOWN || codes[i] >= numKeys) continue;
        // The exchange runs before the || is evaluated, so every code's latch is consumed even
        // when an earlier code already reads down. For 0x10, both shift latches are cleared.
        bool latched = g_pressLatch[codes[i]].exchange(false);
        down = down || state[codes[i]] || latched;
    }
    return down;
}
