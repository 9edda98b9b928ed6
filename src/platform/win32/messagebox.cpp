// Fatal reports on Windows: a modal system message box, unless the process has no interactive
// desktop to show it on or PINDLE_NO_MESSAGE_BOX asks for none.
#include "platform/messagebox.h"

#include <windows.h>

#include <cstdlib>

bool PlatformHasDisplay() {
    static const bool reachable = [] {
        // A service or scheduled task runs in a window station that is not visible: a box shown
        // there would wait for a click that never comes.
        HWINSTA station = GetProcessWindowStation();
        USEROBJECTFLAGS flags = {};
        if (station &&
            GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
            !(flags.dwFlags & WSF_VISIBLE)) {
            return false;
        }
        // Wine without an X server still reports a screen, but no window can be made.
        HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        if (!probe) return false;
        DestroyWindow(probe);
        return true;
    }();
    return reachable;
}

void PlatformShowFatalMessage(const char* title, const char* text) {
    const char* off = std::getenv("PINDLE_NO_MESSAGE_BOX");
    if ((off && *off && *off != '0') || !PlatformHasDisplay()) return;
    // A pending quit message would close the box at once; hold it back while the box is up and
    // post it again afterwards, so the caller's loop still sees it.
    MSG quit;
    const bool quitting = PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    MessageBoxA(nullptr, text, title, MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
    if (quitting) PostQuitMessage(static_cast<int>(quit.wParam));
}
