// The offscreen surface on Windows: a WGL pbuffer. The pbuffer functions are extensions, which
// WGL only hands out with a context current, so a hidden helper window with a plain context
// comes first; both go again once the pbuffer exists. The pbuffer is double-buffered, like the
// show's window, and never presented: a swap leaves its back buffer as it was.
#include "platform/sdl/offscreensurface.h"

#include <windows.h>

#include <vector>

namespace {

// A handle type of its own for pbuffers, declared the way windows.h declares its handle types.
DECLARE_HANDLE(PbufferHandle);

using ChoosePixelFormatFn = BOOL(WINAPI*)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);
using GetPixelFormatAttribFn = BOOL(WINAPI*)(HDC, int, int, UINT, const int*, int*);
using CreatePbufferFn = PbufferHandle(WINAPI*)(HDC, int, int, int, const int*);
using GetPbufferDCFn = HDC(WINAPI*)(PbufferHandle);
using ReleasePbufferDCFn = int(WINAPI*)(PbufferHandle, HDC);
using DestroyPbufferFn = BOOL(WINAPI*)(PbufferHandle);
using SwapIntervalFn = BOOL(WINAPI*)(int);

// The constants of the pixel format and pbuffer extensions.
constexpr int kDrawToPbuffer = 0x202D;
constexpr int kSupportOpenGL = 0x2010;
constexpr int kDoubleBuffer = 0x2011;
constexpr int kPixelType = 0x2013;
constexpr int kTypeRgba = 0x202B;
constexpr int kRedBits = 0x2015;
constexpr int kGreenBits = 0x2017;
constexpr int kBlueBits = 0x2019;
constexpr int kDepthBits = 0x2022;
constexpr int kStencilBits = 0x2023;

// Registered on each call of LoadExtensions; from the second call on, registration fails because
// the class exists, and that failure is ignored.
const char kHelperClass[] = "PindleOffscreenHelper";

// Filled by LoadExtensions; a surface is handed out only when all six are non-null.
struct Extensions {
    ChoosePixelFormatFn choosePixelFormat = nullptr;
    GetPixelFormatAttribFn getPixelFormatAttrib = nullptr;
    CreatePbufferFn createPbuffer = nullptr;
    GetPbufferDCFn getPbufferDC = nullptr;
    ReleasePbufferDCFn releasePbufferDC = nullptr;
    DestroyPbufferFn destroyPbuffer = nullptr;
};

// Reads GetLastError when it runs, so it must come straight after the failing call.
std::string WindowsError(const char* what) {
    return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

// Built as pbuffer, dc, context and freed in reverse by OffscreenDestroySurface; dc is the
// pbuffer's own device context.
struct OffscreenSurface {
    Extensions wgl;
    PbufferHandle pbuffer = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

namespace {

template <typename Fn>
Fn Load(const char* name) {
    // wglGetProcAddress answers only while a context is current and gives null for a name the
    // driver lacks.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

// Loads the pbuffer functions through a hidden window with a plain context; the window and the
// context are gone again when it returns.
bool LoadExtensions(Extensions* wgl, std::string* error) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    // CS_OWNDC gives the helper window one device context of its own, so the pixel format set on
    // it stays for the context made from it.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kHelperClass;
    RegisterClassA(&windowClass);  // fails harmlessly when it is registered already
    HWND window = CreateWindowExA(0, kHelperClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) {
        *error = WindowsError("CreateWindowEx of the helper window");
        return false;
    }
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    const int format = ChoosePixelFormat(dc, &pfd);
    HGLRC context = nullptr;
    bool ok = false;
    if (format == 0 || !SetPixelFormat(dc, format, &pfd)) {
        *error = WindowsError("the helper window's pixel format");
    } else if (!(context = wglCreateContext(dc)) || !wglMakeCurrent(dc, context)) {
        *error = WindowsError("the helper context");
    } else {
        wgl->choosePixelFormat = Load<ChoosePixelFormatFn>("wglChoosePixelFormatARB");
        wgl->getPixelFormatAttrib = Load<GetPixelFormatAttribFn>("wglGetPixelFormatAttribivARB");
        wgl->createPbuffer = Load<CreatePbufferFn>("wglCreatePbufferARB");
        wgl->getPbufferDC = Load<GetPbufferDCFn>("wglGetPbufferDCARB");
        wgl->releasePbufferDC = Load<ReleasePbufferDCFn>("wglReleasePbufferDCARB");
        wgl->destroyPbuffer = Load<DestroyPbufferFn>("wglDestroyPbufferARB");
        ok = wgl->choosePixelFormat && wgl->getPixelFormatAttrib && wgl->createPbuffer &&
             wgl->getPbufferDC && wgl->releasePbufferDC && wgl->destroyPbuffer;
        if (!ok) *error = "the OpenGL driver has no pbuffers (WGL_ARB_pbuffer)";
    }
    // Runs on every path: the context is made not current before it is deleted, then the device
    // context and the window go, so nothing of the helper outlives the call.
    wglMakeCurrent(nullptr, nullptr);
    if (context) wglDeleteContext(context);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    return ok;
}

// The first pixel format for a pbuffer whose channels have exactly the sizes asked for (else the
// first at all), trying depth buffers of 32, 24 and 16 bits. A pbuffer needs a device context to
// be created on: the screen's.
bool ChooseFormat(const Extensions& wgl, HDC screen, int colorBits, int* format, int* depthBits) {
    // Channel sizes come from the colour depth, with blue taking red's size: 32 or 24 asks for 8,
    // 8, 8, and 16 asks for 5, 6, 5.
    const int red = colorBits >= 24 ? 8 : 5;
    const int green = colorBits >= 24 ? 8 : 6;
    // The deepest depth buffer with any format wins; if 16 finds none either, the result is false.
    for (int depth : {32, 24, 16}) {
        // Name-value pairs ended by 0; the driver may return formats with more bits than asked,
        // hence the search below for exact channel sizes.
        const int attributes[] = {kDrawToPbuffer,
                                  TRUE,
                                  kSupportOpenGL,
                                  TRUE,
                                  kDoubleBuffer,
                                  TRUE,
                                  kPixelType,
                                  kTypeRgba,
                                  kRedBits,
                                  red,
                                  kGreenBits,
                                  green,
                                  kBlueBits,
                                  red,
                                  kDepthBits,
                                  depth,
                                  kStencilBits,
                                  0,
                                  0};
        // At most 64 formats are looked at; count comes back no higher than that.
        int formats[64];
        UINT count = 0;
        if (!wgl.choosePixelFormat(screen, attributes, nullptr, 64, formats, &count) || count == 0)
            continue;
        *format = formats[0];
        for (UINT i = 0; i < count; ++i) {
            const int asked[] = {kRedBits, kGreenBits, kBlueBits};
            int bits[3] = {};
            // A format whose query fails is passed over.
            if (wgl.getPixelFormatAttrib(screen, formats[i], 0, 3, asked, bits) && bits[0] == red &&
                bits[1] == green && bits[2] == red) {
                *format = formats[i];
                break;
            }
        }
        // The depth the chosen format really has, possibly more than asked; if the query fails,
        // the asked depth stands.
        const int askDepth = kDepthBits;
        int actual = depth;
        wgl.getPixelFormatAttrib(screen, *format, 0, 1, &askDepth, &actual);
        *depthBits = actual;
        return true;
    }
    return false;
}

}  // namespace

OffscreenSurface* OffscreenCreateSurface(int width, int height, int colorBits, int* depthBits,
                                         std::string* error) {
    // The caller gets a surface with a device context, or null with the error set; every failure
    // path below frees this.
    auto* surface = new OffscreenSurface;
    if (!LoadExtensions(&surface->wgl, error)) {
        delete surface;
        return nullptr;
    }
    // The screen's device context only serves to choose the format and create the pbuffer; it is
    // given back before the pbuffer's own is taken.
    HDC screen = GetDC(nullptr);
    int format = 0;
    if (!ChooseFormat(surface->wgl, screen, colorBits, &format, depthBits)) {
        *error = "no pixel format with a pbuffer, OpenGL and a depth buffer";
    } else {
        const int none[] = {0};
        surface->pbuffer = surface->wgl.createPbuffer(screen, format, width, height, none);
        if (!surface->pbuffer) *error = WindowsError("wglCreatePbufferARB");
    }
    ReleaseDC(nullptr, screen);
    if (surface->pbuffer) surface->dc = surface->wgl.getPbufferDC(surface->pbuffer);
    if (surface->dc) return surface;
    // Without a pbuffer the error is already set, so only a failed wglGetPbufferDCARB writes one
    // here.
    if (surface->pbuffer) *error = WindowsError("wglGetPbufferDCARB");
    OffscreenDestroySurface(surface);
    return nullptr;
}

// A context made but not made current stays in surface->context, for OffscreenDestroySurface to
// delete.
bool OffscreenCreateContext(OffscreenSurface* surface, std::string* error) {
    // A context made the plain way is a compatibility-profile one.
    surface->context = wglCreateContext(surface->dc);
    if (!surface->context) {
        *error = WindowsError("wglCreateContext on the pbuffer");
        return false;
    }
    if (!wglMakeCurrent(surface->dc, surface->context)) {
        *error = WindowsError("wglMakeCurrent on the pbuffer");
        return false;
    }
    return true;
}

void OffscreenSwap(OffscreenSurface* surface) { SwapBuffers(surface->dc); }

// Takes null and half-built surfaces, freeing only what exists, in reverse order of creation; the
// context is first made not current if it is this thread's.
void OffscreenDestroySurface(OffscreenSurface* surface) {
    if (!surface) return;
    if (surface->context) {
        if (wglGetCurrentContext() == surface->context) wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(surface->context);
    }
    if (surface->dc) surface->wgl.releasePbufferDC(surface->pbuffer, surface->dc);
    if (surface->pbuffer) surface->wgl.destroyPbuffer(surface->pbuffer);
    delete surface;
}

// Loaded on each call, which needs a current context; false without one, without
// wglSwapIntervalEXT in the driver, or when the call fails.
bool OffscreenSetSwapInterval(int interval) {
    if (!wglGetCurrentContext()) return false;
    auto swapInterval = Load<SwapIntervalFn>("wglSwapIntervalEXT");
    return swapInterval && swapInterval(interval);
}
