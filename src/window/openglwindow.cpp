/*
 * Creates the window and its GL context through the platform layer, keeping process-wide settings
 * in file-scope globals. The offscreen and resizable switches apply to each later Create. The
 * colour depth is fixed by the first Create that reaches it, and the keyboard callback is replaced
 * by each Create that gets a window. DispatchEvent reads that callback, so events go to whichever
 * window last got that far.
 */
#include "window/openglwindow.h"

#include "window/ikeyboardcallback.h"

namespace {

IKeyboardCallback* g_callback = nullptr;
int g_pixelFormatColorBits = 0;  // fixed by the first Create of the process
bool g_offscreen = false;
bool g_resizable = false;

}  // namespace

OpenglWindow::~OpenglWindow() { Destroy(); }

bool OpenglWindow::Create(void* parent, const char* title, int width, int height, int bits,
                          int refreshRate, bool fullscreen, bool ownWindow,
                          IKeyboardCallback* callback) {
    // With fullscreen, a false ownWindow is overridden, so such a call always passes the check
    // below.
    if (fullscreen) ownWindow = true;
    m_width = width;
    m_height = height;
    m_fullscreen = fullscreen;
    m_ownWindow = ownWindow;
    m_offscreen = g_offscreen;
    m_parent = parent;
    m_error.clear();
    // Any Create without its own window fails here; Destroy then also removes a window left from
    // an earlier Create on this object.
    if (!ownWindow) {
        m_error = "no window to draw into: this platform has no parent windows";
        Destroy();
        return false;
    }
    // Only the first request's bits count: a later Create asking for 16 after a first of 32 still
    // gets 32.
    if (g_pixelFormatColorBits == 0) g_pixelFormatColorBits = bits;

    PlatformWindowRequest request;
    request.title = title;
    request.width = width;
    request.height = height;
    request.colorBits = g_pixelFormatColorBits;
    request.refreshRate = refreshRate;
    request.fullscreen = fullscreen;
    request.offscreen = m_offscreen;
    // An offscreen surface is never resizable, whatever UseResizableWindows set.
    request.resizable = g_resizable && !m_offscreen;
    m_hwnd = PlatformCreateWindow(request, &m_error);
    if (!m_hwnd) {
        Destroy();
        return false;
    }
    g_callback = callback;  // the window exists: from now on it routes input
    if (!PlatformCreateGLContext(m_hwnd, &m_error)) {
        Destroy();
        return false;
    }
    PlatformShowWindow(m_hwnd);
    return true;
}

void OpenglWindow::Destroy() {
    if (m_hwnd) {
        PlatformDestroyWindow(m_hwnd);
        m_hwnd = nullptr;
    }
}

void OpenglWindow::SwapBuffers() {
    if (!m_hwnd) return;
    // The hook runs before the swap, while the finished frame is still in the back buffer.
    if (m_presentHook) m_presentHook();
    PlatformSwapWindow(m_hwnd);
}

void OpenglWindow::DispatchEvent(const PlatformEvent& event) {
    if (!g_callback) return;
    if (event.type == PlatformEventType::KeyDown) g_callback->OnKeyDown(event.virtualKey);
    if (event.type == PlatformEventType::LeftButtonDown) g_callback->OnClick();
}

int OpenglWindow::PixelFormatColorBits() { return g_pixelFormatColorBits; }

void OpenglWindow::UseOffscreenSurfaces(bool offscreen) { g_offscreen = offscreen; }

void OpenglWindow::UseResizableWindows(bool resizable) { g_resizable = resizable; }
