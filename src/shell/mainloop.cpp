#include "shell/mainloop.h"

#include "platform/video.h"

// Runs passes until quit is set. startTime seeds both frame times, so the first dt is measured
// from it.
void RunMainLoop(MainLoopHost& host, float startTime) {
    float frameTime = startTime;
    float previousFrameTime = startTime;
    bool quit = false;
    for (bool first = true; !quit; first = false) {
        // The first pass starts without yielding. Every later pass yields first, including passes
        // that only took a message.
        if (!first) PlatformFrameDone();
        LoopMessage message = host.TakeMessage();
        if (message != LoopMessage::None) {
            if (message == LoopMessage::Quit) quit = true;
            continue;
        }
        if (host.IsEscapeDown()) {
            quit = true;
            continue;
        }
        frameTime = host.GetTime();
        float dt = frameTime - previousFrameTime;
        previousFrameTime = frameTime;
        host.PollKeyboard();
        if (!host.Update(frameTime, dt)) quit = true;
        if (!host.Draw(frameTime, dt)) quit = true;
    }
}
