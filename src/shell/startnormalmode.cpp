#include "shell/startnormalmode.h"

#include <chrono>
#include <cstdlib>

#include "base/assert.h"
#include "base/keptuntilexit.h"
#include "base/log.h"
#include "content/showdata.h"
#include "demo/democontroller.h"
#include "platform/filesystem.h"
#include "platform/memory.h"
#include "platform/setupwindow.h"
#include "platform/video.h"
#include "shell/mainloop.h"
#include "shell/music.h"
#include "shell/setupdialog.h"
#include "shell/startup.h"
#include "window/keyboard.h"
#include "window/openglwindow.h"

std::string g_dataDir;

namespace {

constexpr int kEscapeKey = 0x1B;

// The seek grid of a direct start: the capture's default frame rate, so that a frame held there
// is the one a capture makes.
constexpr int kSeekFps = 60;

class ShowLoop : public MainLoopHost {
public:
    // held: the frame on screen stays; the loop only waits for Escape or the quit message.
    ShowLoop(DemoController* controller, Music* music, bool held)
        : m_controller(controller), m_music(music), m_held(held) {}

    LoopMessage TakeMessage() override {
        PlatformEvent event;
        if (!PlatformPollEvent(&event)) return LoopMessage::None;
        if (event.type == PlatformEventType::Quit) return LoopMessage::Quit;
        OpenglWindow::DispatchEvent(event);
        return LoopMessage::Other;
    }
    bool IsEscapeDown() override { return PlatformIsKeyDown(kEscapeKey); }
    float GetTime() override { return m_music->GetPosition(); }
    void PollKeyboard() override { UpdateKeyboard(); }
    bool Update(float time, float dt) override { return m_held || m_controller->Update(time, dt); }
    bool Draw(float time, float dt) override {
        if (m_held) return true;
        const bool go = m_controller->Draw(time, dt);
        // Once a second, what the frames freed goes back to the system.
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastTrim >= std::chrono::seconds(1)) {
            PlatformReturnFreeMemory();
            m_lastTrim = now;
            // Between frames and just trimmed: what the show keeps, without a frame's working
            // set. The soak measures growth on these.
            if (m_logMemory) LogMessage("Resident after trim: %ld kB", PlatformResidentKilobytes());
        }
        return go;
    }

private:
    DemoController* m_controller;
    Music* m_music;
    const bool m_held;
    std::chrono::steady_clock::time_point m_lastTrim = std::chrono::steady_clock::now();
    const bool m_logMemory = std::getenv("PINDLE_MEMORY_LOG") != nullptr;
};

}  // namespace

void StartNormalMode() {
    LogMessage("LODA %d", 110);

    ShowSurface surface;
    PlatformDirectStart direct;
    const bool directStart = PlatformGetDirectStart(&direct);
    if (directStart) {
        surface.width = direct.width;
        surface.height = direct.height;
    } else {
        if (!ShowSetupDialog(&surface.width, &surface.height, &surface.bits, &surface.refreshRate))
            return;
        surface.fullscreen = true;
    }

    g_dataDir = UnpackShowData(PlatformCurrentFolder() + "/" + kArchiveName);
    std::string error;
    DemoController* controller = StartShow(surface, g_dataDir, &error);
    if (!controller) {
        // The display mode is back already: StartShow released the window.
        LogMessage("%s", error.c_str());
        ASSERT(false);
    }

    LogMessage("LODA %d", 195);

    // Lives until the process ends, like the stream it plays.
    Music* music = KeptUntilExit(new Music);
    music->Load(g_dataDir + kMusicFile);
    float start = 0.0f;
    if (directStart) {
        // The frame a capture makes at that time, reached by stepping from 0 without drawing.
        start = direct.time;
        const float dt = controller->Seek(start, kSeekFps);
        controller->Update(start, dt);
        controller->Draw(start, dt);
        LogMessage("Started at %.3f s%s", start, direct.paused ? ", held" : "");
    }
    music->SetPosition(start);
    const bool held = directStart && direct.paused;
    if (!held) music->Play();

    ShowLoop loop(controller, music, held);
    RunMainLoop(loop, start);

    StopShow();
}
