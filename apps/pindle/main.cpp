// The show. Arguments are ignored: everything it needs is "demodat" and "setup.jpg" in the
// working folder.
#include <cstdio>
#include <cstdlib>

#include "base/assert.h"
#include "base/log.h"
#include "platform/messagebox.h"
#include "platform/setupwindow.h"
#include "platform/video.h"
#include "shell/startnormalmode.h"

int main() {
    SetFatalPresenter(PlatformShowFatalMessage);
    if (!PlatformHasDisplay() || !PlatformInitVideo() || !PlatformInitDialogs()) {
        std::fprintf(stderr,
                     "pindle: no display; use pindle-capture to render the show without one\n");
        return 1;
    }
    InitLog(false, true, false, "log.txt");
    StartNormalMode();
    // Ends the process here rather than by returning: where main goes on after it first gave the
    // system its turn (the browser), the caller has returned long ago and a return ends nothing.
    std::exit(0);
}
