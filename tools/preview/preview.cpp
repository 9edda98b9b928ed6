/*
 * Runs the preview window. Run opens the data, unpacking an archive when given one, then starts
 * the music, loads the content and loops over events, file changes and frames. The clock is the
 * music's position, or without music the wall clock since the last seek. SeekTo resets the clock
 * and renders that frame on the 60 fps grid; Frame updates and draws one time. Watched changes
 * settle first, then either rebuild only the affected shader programs or restart the whole load.
 * Each good load is copied to a private snapshot folder, which a failed load or a failed draw
 * falls back to. The errors stay on screen through the overlay, drawn from the window's present
 * hook.
 */
#include "preview.h"

#include <GL/glew.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "base/assert.h"
#include "base/log.h"
#include "camera/animcamera.h"
#include "camera/animcameramanager.h"
#include "content/fileutils.h"
#include "content/showdata.h"
#include "content/unpackarchive.h"
#include "demo/basescene.h"
#include "demo/democontroller.h"
#include "demo/scenesmanager.h"
#include "gpu/contentmanager.h"
#include "gpu/shader.h"
#include "options.h"
#include "overlay.h"
#include "platform/filesystem.h"
#include "platform/filewatch.h"
#include "platform/messagebox.h"
#include "platform/mp3decoder.h"
#include "platform/video.h"
#include "shell/music.h"
#include "shell/startup.h"
#include "window/openglwindow.h"

namespace fs = std::filesystem;

namespace {

// The grid a seek lands on: the capture's default frame rate.
constexpr int kFps = 60;
// Seconds moved by Left and Right without Shift.
constexpr double kSeekStep = 2.0;
// Saves come in bursts (write, rename, touch): a reload waits this long after the last change.
constexpr double kSettle = 0.15;
// Resizes also come in bursts. The content is rebuilt at the new size only this long after the
// last one, because each rebuild is a full restart.
constexpr double kResizeSettle = 0.25;
// Complaints from a failed load kept for the screen.
constexpr size_t kComplaintLines = 6;

constexpr int kKeySpace = 0x20;
constexpr int kKeyPageUp = 0x21;
constexpr int kKeyPageDown = 0x22;
constexpr int kKeyHome = 0x24;
constexpr int kKeyLeft = 0x25;
constexpr int kKeyRight = 0x27;
constexpr int kKeyL = 'L';
constexpr int kKeyR = 'R';
constexpr int kKeyF1 = 0x70;
constexpr int kKeyEscape = 0x1B;

// Seconds on a steady clock, used for settling, timing logs and the clock without music.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// m:ss.ff
std::string FormatTime(double seconds) {
    // The time is rounded to hundredths first so the fields agree: 75.678 s gives 7568 hundredths,
    // printed 1:15.68. Negative times print as 0:00.00.
    const long hundredths = std::lround(std::max(0.0, seconds) * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
    return text;
}

// The grid frame's time when t is within a microsecond of one, else t.
double OnGrid(double t) {
    // 2.0000001 is within 1e-6 of frame 120 and becomes exactly 2.0. 2.004 rounds to frame 120 but
    // is 0.004 away, so it stays as it is.
    const double k = std::round(t * kFps);
    return std::fabs(k / kFps - t) < 1e-6 ? k / kFps : t;
}

// The first grid frame after t: where a cut at t is first seen (a camera or scene that starts
// at t takes over once the time is past it).
double FirstFrameAfter(double t) {
    // The 1e-6 absorbs rounding, so a cut exactly on a frame still moves one frame on. A cut at
    // 1.0 gives k = 60, and 60/60 <= 1.0, so the result is 61/60, about 1.0167. A cut at 1.01
    // gives floor(60.6) = 60, and 1.0 <= 1.01, so the result is also 61/60.
    double k = std::floor(t * kFps + 1e-6);
    if (k / kFps <= t) k += 1.0;
    return k / kFps;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Only files under effects/, with case ignored, whose text from the last dot begins ".vpr" or
// ".fpr" can be rebuilt in place by WatchForChanges.
bool IsShaderFile(const std::string& relative) {
    const std::string lower = Lower(relative);
    if (lower.rfind("effects/", 0) != 0) return false;
    const size_t dot = lower.rfind('.');
    return dot != std::string::npos &&
           (lower.compare(dot, 4, ".vpr") == 0 || lower.compare(dot, 4, ".fpr") == 0);
}

// A log line that names a content file ("textures/end.png: not a PNG file") or an error.
bool IsComplaint(const std::string& line) {
    // Lines that start with "error:" always count. Otherwise the text before the first ": " must
    // be one word that contains a dot, like a file name, so the preview's own "preview: ..." lines
    // are never collected.
    if (line.rfind("error:", 0) == 0) return true;
    const size_t colon = line.find(": ");
    if (colon == std::string::npos || colon == 0) return false;
    const std::string head = line.substr(0, colon);
    return head.find(' ') == std::string::npos && head.find('.') != std::string::npos;
}

class Preview {
public:
    explicit Preview(const PreviewOptions& options) : m_options(options) {}
    ~Preview();

    int Run();

private:
    bool Open(std::string* error);
    bool Unpack(std::string* error);
    void OpenMusic();
    // Unloads, then loads the content from dir; false with the complaints on screen.
    bool LoadFrom(const std::string& dir);
    // After a change: the data folder again, else the last good copy.
    void Restart(const char* why);
    void ReloadShaders(const std::set<std::string>& files);
    void TakeSnapshot();
    void SeekTo(double time);
    void Frame(double time, double dt);
    void DrawEmpty();
    void PresentOverlays();
    void HandleKey(int key, bool shift);
    void TogglePause();
    void ToggleCameraLoop();
    void WatchForChanges();
    std::vector<double> CutTimes() const;
    std::string Where() const;
    double ClockTime();

    static void OnLog(const char* message, void* user);

    PreviewOptions m_options;
    DemoController* m_controller = nullptr;
    std::unique_ptr<Music> m_music;
    double m_length = 0.0;  // the music's, or the end fade's end without it
    std::string m_dataDir;  // ends in '/'
    bool m_fromArchive = false;
    // The private copy of the last content that loaded, ending in '/'. The destructor removes it.
    std::string m_snapshotDir;
    // True only after a copy finished without error, so a partial copy is never loaded.
    bool m_haveSnapshot = false;
    bool m_runningSnapshot = false;  // the show on screen was loaded from the copy
    PlatformFileWatch m_watch;
    // Changed paths gathered until they settle. For a data folder they are lowercased, to match
    // the lowercased program file names in ReloadShaders.
    std::set<std::string> m_changes;
    double m_lastChange = 0.0;
    Overlay m_overlay;
    bool m_overlayOn = false;

    bool m_playing = true;
    double m_time = 0.0;      // the time of the frame on screen
    double m_playFrom = 0.0;  // without music: the time playback went on from,
    double m_playStart = 0.0;  // at this wall-clock time
    bool m_loop = false;
    double m_loopFrom = 0.0;
    double m_loopTo = 0.0;
    // Set when the frame on screen must be drawn again. Run checks it while paused.
    bool m_redraw = true;
    bool m_quit = false;
    int m_width = 0;
    int m_height = 0;
    // The size from the last Resized event that differed from the current one; 0 when no resize is
    // waiting.
    int m_resizeWidth = 0;
    int m_resizeHeight = 0;
    double m_resizeAt = 0.0;

    // On screen until fixed: the last failed load, and each program that fails to build.
    std::vector<std::string> m_loadError;
    std::map<std::string, std::string> m_shaderErrors;
    std::set<std::string> m_unverifiedShaders;  // built, not yet drawn with
    // OnLog keeps complaints only while this is set, which is only during LoadFrom.
    bool m_collecting = false;
    std::deque<std::string> m_complaints;

    // The end times of the frames drawn in the last second; their count is the frame rate the
    // overlay shows.
    std::deque<double> m_frameTimes;
    double m_frameMs = 0.0;
};

// The log listener and the present hook are removed before the overlay is released, so neither can
// reach a Preview being torn down. The snapshot folder is removed last.
Preview::~Preview() {
    SetLogListener(nullptr, nullptr);
    if (m_controller && m_controller->GetWindow()) m_controller->GetWindow()->SetPresentHook({});
    m_overlay.Release();
    m_music.reset();
    StopShow();
    if (!m_snapshotDir.empty()) {
        std::error_code ignored;
        fs::remove_all(m_snapshotDir, ignored);
    }
}

void Preview::OnLog(const char* message, void* user) {
    auto* self = static_cast<Preview*>(user);
    // Keeps only lines that look like complaints, only during a load, and only the newest
    // kComplaintLines of them.
    if (!self->m_collecting || !IsComplaint(message)) return;
    self->m_complaints.push_back(message);
    while (self->m_complaints.size() > kComplaintLines) self->m_complaints.pop_front();
}

// Unpacks the archive found at the absolute path and keeps the returned data folder. A FatalError
// from the unpacker becomes false with its text.
bool Preview::Unpack(std::string* error) {
    try {
        m_dataDir = UnpackShowData(fs::absolute(m_options.path).string());
    } catch (const FatalError& e) {
        *error = e.what();
        return false;
    }
    return true;
}

bool Preview::Open(std::string* error) {
    struct stat st;
    if (stat(m_options.path.c_str(), &st) != 0) {
        *error = "no data folder or archive at " + m_options.path;
        return false;
    }
    // Anything that isn't a folder is treated as an archive.
    m_fromArchive = !S_ISDIR(st.st_mode);
    if (m_fromArchive) {
        if (!Unpack(error)) return false;
    } else {
        // m_dataDir always ends in '/' so file names can be appended to it directly.
        m_dataDir = m_options.path.back() == '/' ? m_options.path : m_options.path + "/";
    }
    // The watch covers the archive file itself, or else the data folder.
    if (!m_watch.Start(m_fromArchive ? m_options.path : m_dataDir, error)) return false;

    const std::string snapshot = PlatformMakePrivateTempFolder("pindle-preview-");
    if (snapshot.empty()) {
        *error = "can't make a folder under " + PlatformTempFolder() + " for the last good content";
        return false;
    }
    m_snapshotDir = snapshot + "/";

    // Only a missing overlay is tolerated: the failure is logged and the preview runs without text
    // panels.
    OpenglWindow::UseResizableWindows(true);
    ShowSurface surface;
    surface.width = m_width = m_options.width;
    surface.height = m_height = m_options.height;
    m_controller = OpenShowSurface(surface, error);
    if (!m_controller) return false;
    std::string overlayError;
    if (!m_overlay.Init(&overlayError))
        LogMessage("preview: no overlay text: %s", overlayError.c_str());
    m_controller->GetWindow()->SetPresentHook([this] { PresentOverlays(); });
    return true;
}

// The length in seconds is decoded frames divided by the rate: 10,584,000 frames at 44100 Hz give
// 240 s. Without a file that decodes there is no music, the wall clock drives playback, and the
// show ends at kEndFadeEnd.
void Preview::OpenMusic() {
    const std::string path = m_dataDir + kMusicFile;
    PlatformMp3Decoder decoder;
    std::string reason;
    if (decoder.Open(PlatformResolvePath(path), &reason)) {
        m_length = static_cast<double>(decoder.LengthFrames()) / decoder.Rate();
        m_music = std::make_unique<Music>();
        m_music->Load(path);
    } else {
        LogMessage("preview: %s: %s; playing without music", kMusicFile, reason.c_str());
        m_length = kEndFadeEnd;
    }
}

// The copy is rebuilt from scratch each time. The first copy error stops it and clears
// m_haveSnapshot, so a partial copy is never used to fall back on.
void Preview::TakeSnapshot() {
    std::error_code error;
    fs::remove_all(m_snapshotDir, error);
    fs::create_directories(m_snapshotDir, error);
    for (const auto& entry : fs::directory_iterator(m_dataDir, error)) {
        // The music is never reloaded: the copy has no use for it.
        if (Lower(entry.path().filename().string()) == "music") continue;
        fs::copy(entry.path(), m_snapshotDir + entry.path().filename().string(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
        if (error) break;
    }
    m_haveSnapshot = !error;
    if (error) LogMessage("preview: can't keep a copy of the content: %s", error.message().c_str());
}

// OnLog gathers the complaints logged during the load. On failure the content is unloaded again,
// and m_loadError becomes those complaints followed by the load's own error, unless that text is
// already among them. Success leaves m_loadError unchanged; callers clear it.
bool Preview::LoadFrom(const std::string& dir) {
    m_controller->UnloadContent();
    std::string error;
    bool ok = false;
    m_complaints.clear();
    m_collecting = true;
    try {
        ok = LoadShowContent(m_controller, dir, &error);
    } catch (const FatalError& e) {
        error = e.what();
    }
    m_collecting = false;
    if (ok) return true;
    m_controller->UnloadContent();
    m_loadError.assign(m_complaints.begin(), m_complaints.end());
    if (std::find(m_loadError.begin(), m_loadError.end(), error) == m_loadError.end())
        m_loadError.push_back(error);
    for (const std::string& line : m_loadError) LogMessage("preview: %s", line.c_str());
    return false;
}

void Preview::Restart(const char* why) {
    const double started = Now();
    // An archive is unpacked again before loading. If unpacking fails, the show already on screen
    // is left running and only the error is shown.
    if (m_fromArchive) {
        std::string error;
        if (!Unpack(&error)) {
            m_loadError = {m_options.path + ": " + error};
            LogMessage("preview: %s", m_loadError[0].c_str());
            m_redraw = true;
            return;
        }
    }
    bool fromCopy = false;
    // A good load clears every error and becomes the new copy. After a bad load the copy is
    // loaded, and the bad load's errors are put back afterwards, so they stay on screen whatever
    // loading the copy did.
    if (LoadFrom(m_dataDir)) {
        m_loadError.clear();
        m_shaderErrors.clear();
        m_unverifiedShaders.clear();
        TakeSnapshot();
    } else if (m_haveSnapshot) {
        // Keep showing what was there.
        std::vector<std::string> failed = m_loadError;
        fromCopy = LoadFrom(m_snapshotDir);
        m_loadError = failed;
    }
    m_runningSnapshot = fromCopy;
    LogMessage("preview: %s: %s in %.0f ms", why,
               m_loadError.empty() ? "reloaded"
               : fromCopy          ? "failed, the last good content is back"
                                   : "failed",
               (Now() - started) * 1000.0);
    // Seeks to the same time so the result is drawn at once and the clock goes on from there.
    SeekTo(m_time);
}

// Rebuilds only the programs whose vertex or fragment file is among the changed names, compared in
// lowercase. A rebuilt program's files stay unverified until a frame draws with them. A failed
// program's error stays in m_shaderErrors, keyed by program, until it builds again.
void Preview::ReloadShaders(const std::set<std::string>& files) {
    if (!m_controller->HasContent()) return;
    int rebuilt = 0;
    for (const auto& item : g_contentManager->GetShaders()) {
        Shader* shader = item.second;
        if (!shader) continue;
        const std::string vertex = ContentFileName(shader->GetVertexPath());
        const std::string fragment = ContentFileName(shader->GetFragmentPath());
        if (!files.count(Lower(vertex)) && !files.count(Lower(fragment))) continue;
        std::string error;
        if (shader->Reload(&error)) {
            m_shaderErrors.erase(item.first);
            m_unverifiedShaders.insert(vertex);
            m_unverifiedShaders.insert(fragment);
            ++rebuilt;
        } else {
            m_shaderErrors[item.first] = error;
            LogMessage("preview: %s", error.c_str());
        }
    }
    LogMessage("preview: %d program%s rebuilt, %d failing", rebuilt, rebuilt == 1 ? "" : "s",
               static_cast<int>(m_shaderErrors.size()));
    m_redraw = true;
}

// The cuts are each scene's start after the first, plus each camera's end except the last
// camera's, when it lies strictly inside its scene. Scenes at 0 and 30, with camera ends 10, 20
// and 30 in the first scene, give 10, 20 and 30; the 30 comes from the second scene's start.
std::vector<double> Preview::CutTimes() const {
    std::vector<double> cuts;
    if (!m_controller->HasContent()) return cuts;
    const ScenesManager* scenes = m_controller->GetScenesManager();
    const size_t count = scenes->GetScenesCount();
    for (size_t i = 0; i < count; ++i) {
        BaseScene* scene = scenes->GetScene(i);
        const double from = i == 0 ? 0.0 : scene->GetStartTime();
        const double to = i + 1 < count ? scenes->GetScene(i + 1)->GetStartTime() : m_length;
        if (i > 0) cuts.push_back(from);
        // A camera hands over once the time is past its end.
        const AnimCameraManager* cameras = scene->GetCameraManager();
        for (int c = 0; c + 1 < cameras->GetCamerasCount(); ++c) {
            const double end = cameras->GetCamera(static_cast<size_t>(c))->GetEndTime();
            if (end > from && end < to) cuts.push_back(end);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// Finds the active camera's index by comparing pointers. When the camera isn't among the scene's
// cameras, it shows as camera 0/N with no name.
std::string Preview::Where() const {
    if (!m_controller->HasContent()) return "no content";
    const BaseScene* scene = m_controller->GetScenesManager()->GetActiveScene();
    const AnimCameraManager* cameras = scene->GetCameraManager();
    const ICamera* camera = const_cast<BaseScene*>(scene)->GetCamera();
    int index = -1;
    for (int c = 0; c < cameras->GetCamerasCount(); ++c)
        if (cameras->GetCamera(static_cast<size_t>(c)) == camera) index = c;
    char text[256];
    std::snprintf(text, sizeof text, "%s, camera %d/%d \"%s\"", scene->GetName().c_str(),
                  index + 1, cameras->GetCamerasCount(),
                  index >= 0 ? cameras->GetCamera(static_cast<size_t>(index))->GetName().c_str()
                             : "");
    return text;
}

double Preview::ClockTime() {
    if (m_music) return m_music->GetPosition();
    // Without music the time runs on from m_playFrom at wall-clock speed and stops at the length.
    return std::min(m_length, m_playFrom + (Now() - m_playStart));
}

// Clamps the time into 0..m_length and snaps it to the 60 fps grid, then moves the music and the
// wall clock to it. The controller then seeks and the frame is drawn with the dt Seek returns.
// With no content it only asks for a redraw.
void Preview::SeekTo(double time) {
    time = OnGrid(std::clamp(time, 0.0, m_length));
    const double started = Now();
    m_time = time;
    if (m_music) {
        m_music->SetPosition(static_cast<float>(time));
        if (m_playing) m_music->Play();
    }
    m_playFrom = time;
    m_playStart = Now();
    if (!m_controller->HasContent()) {
        m_redraw = true;
        return;
    }
    const float dt = m_controller->Seek(static_cast<float>(time), kFps);
    Frame(time, dt);
    LogMessage("preview: at %s (%.3f s): %s; the seek took %.0f ms", FormatTime(time).c_str(),
               time, Where().c_str(), (Now() - started) * 1000.0);
}

void Preview::Frame(double time, double dt) {
    const double begin = Now();
    m_time = time;
    m_redraw = false;
    if (!m_controller->HasContent()) {
        DrawEmpty();
        return;
    }
    try {
        m_controller->Update(static_cast<float>(time), static_cast<float>(dt));
        m_controller->Draw(static_cast<float>(time), static_cast<float>(dt));
    } catch (const FatalError& e) {
        // A program that built may still lack what the show sets on it: back to the last
        // good content, with the report on screen.
        m_loadError = {e.what()};
        // Each unverified program file is named ahead of the exception's text.
        for (const std::string& file : m_unverifiedShaders)
            m_loadError.insert(m_loadError.begin(), file + ": the show can't draw with it");
        m_unverifiedShaders.clear();
        LogMessage("preview: drawing failed: %s", e.what());
        m_controller->UnloadContent();
        if (m_haveSnapshot && LoadFrom(m_snapshotDir)) {
            m_runningSnapshot = true;
            m_controller->Seek(static_cast<float>(time), kFps);
        }
        m_redraw = true;
        return;
    }
    // The programs just drawn with are good: the copy takes them.
    for (const std::string& file : m_unverifiedShaders) {
        std::error_code ignored;
        fs::copy_file(m_dataDir + file, m_snapshotDir + file, fs::copy_options::overwrite_existing,
                      ignored);
    }
    m_unverifiedShaders.clear();
    const double end = Now();
    m_frameMs = (end - begin) * 1000.0;
    // Frames that ended more than a second ago are dropped, so the count left is frames per
    // second.
    m_frameTimes.push_back(end);
    while (!m_frameTimes.empty() && m_frameTimes.front() < end - 1.0) m_frameTimes.pop_front();
}

// With no content the window is cleared to black and its buffers are swapped directly.
void Preview::DrawEmpty() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_width, m_height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_controller->GetWindow()->SwapBuffers();
}

void Preview::PresentOverlays() {
    // The information panel appears only while F1 has it on. The error panel appears whenever a
    // load or a program has failed, with a note when the screen shows the copy.
    if (m_overlayOn) {
        std::vector<std::string> lines;
        lines.push_back(FormatTime(m_time) + (m_playing ? "   playing" : "   paused"));
        lines.push_back(Where());
        char rate[64];
        std::snprintf(rate, sizeof rate, "%zu fps, %.1f ms a frame", m_frameTimes.size(),
                      m_frameMs);
        lines.push_back(rate);
        if (m_loop)
            lines.push_back("loop " + FormatTime(m_loopFrom) + " to " + FormatTime(m_loopTo));
        m_overlay.Draw(lines, Overlay::Place::TopLeft, false, m_width, m_height);
    }
    std::vector<std::string> errors = m_loadError;
    for (const auto& item : m_shaderErrors) errors.push_back(item.second);
    if (!errors.empty()) {
        if (m_runningSnapshot) errors.push_back("(showing the last content that loaded)");
        m_overlay.Draw(errors, Overlay::Place::Bottom, true, m_width, m_height);
    }
}

// Resuming goes through SeekTo so the music and the wall clock restart from the frame on screen.
void Preview::TogglePause() {
    if (m_playing) {
        if (m_music) m_music->Pause();
        m_playing = false;
        m_redraw = true;
    } else {
        m_playing = true;
        SeekTo(m_time);
    }
}

void Preview::ToggleCameraLoop() {
    if (m_loop) {
        m_loop = false;
        m_redraw = true;
        return;
    }
    // The loop runs between the first frames after the cuts on either side of the current time.
    // With cuts at 10 and 20 and m_time 15, it runs from about 10.0167 to 20.0167. Before the
    // first cut it starts at 0; after the last cut it ends at m_length.
    const std::vector<double> cuts = CutTimes();
    double from = 0.0, to = m_length;
    for (double cut : cuts) {
        const double first = FirstFrameAfter(cut);
        if (first <= m_time + 1e-6) from = first;
        if (first > m_time + 1e-6) {
            to = first;
            break;
        }
    }
    m_loop = true;
    m_loopFrom = from;
    m_loopTo = to;
    LogMessage("preview: looping %s to %s", FormatTime(from).c_str(), FormatTime(to).c_str());
    m_redraw = true;
}

void Preview::HandleKey(int key, bool shift) {
    switch (key) {
        case kKeyEscape:
            m_quit = true;
            break;
        case kKeySpace:
            TogglePause();
            break;
        case kKeyLeft:
        case kKeyRight: {
            const double sign = key == kKeyRight ? 1.0 : -1.0;
            // Shift moves by one grid frame, and only while paused. From 1.0 s, Right gives frame
            // 61 and Left frame 59. From a time between frames, each goes to the nearest grid
            // frame on its side. Shift while playing does nothing.
            if (shift && !m_playing) {
                // One grid frame on or back from the frame on screen.
                const double k = key == kKeyRight ? std::floor(m_time * kFps + 1e-6) + 1.0
                                                  : std::ceil(m_time * kFps - 1e-6) - 1.0;
                SeekTo(k / kFps);
            } else if (!shift) {
                SeekTo(m_time + sign * kSeekStep);
            }
            break;
        }
        case kKeyPageDown:
        case kKeyPageUp: {
            // Page Down goes to the first cut frame after the current time, or to the end; Page Up
            // to the last cut frame before it, or to 0. The 1e-6 keeps the frame on screen from
            // counting as before or after itself.
            const std::vector<double> cuts = CutTimes();
            double target = key == kKeyPageUp ? 0.0 : m_length;
            for (double cut : cuts) {
                const double first = FirstFrameAfter(cut);
                if (key == kKeyPageDown && first > m_time + 1e-6) {
                    target = first;
                    break;
                }
                if (key == kKeyPageUp && first < m_time - 1e-6) target = first;
            }
            SeekTo(target);
            break;
        }
        case kKeyHome:
            SeekTo(0.0);
            break;
        case kKeyL:
            ToggleCameraLoop();
            break;
        case kKeyR:
            Restart("R pressed");
            break;
        case kKeyF1:
            m_overlayOn = !m_overlayOn;
            m_redraw = true;
            break;
        default:
            break;
    }
}

// Changes collect until none has come for kSettle seconds. Then changes that are all shader files
// on a data folder rebuild in place, when no error or copy is showing and every changed file still
// exists. Anything else restarts, including every change to an archive.
void Preview::WatchForChanges() {
    for (const std::string& change : m_watch.Poll()) {
        m_changes.insert(m_fromArchive ? change : Lower(change));
        m_lastChange = Now();
    }
    if (m_changes.empty() || Now() - m_lastChange < kSettle) return;
    std::set<std::string> changes;
    changes.swap(m_changes);
    const bool shadersOnly =
        !m_fromArchive && !m_runningSnapshot && m_loadError.empty() &&
        std::all_of(changes.begin(), changes.end(), IsShaderFile) &&
        std::all_of(changes.begin(), changes.end(), [this](const std::string& file) {
            return fs::exists(m_dataDir + file) || fs::exists(PlatformResolvePath(m_dataDir + file));
        });
    // The first name in sorted order stands for the whole batch in the log.
    const std::string first = *changes.begin();
    LogMessage("preview: changed: %s%s", first.c_str(), changes.size() > 1 ? " and more" : "");
    if (shadersOnly && m_controller->HasContent())
        ReloadShaders(changes);
    else
        Restart("files changed");
}

int Preview::Run() {
    std::string error;
    if (!PlatformHasDisplay() || !PlatformInitVideo()) {
        std::cerr << "pindle-preview: no display; use pindle-capture to render the show "
                     "without one\n";
        return 1;
    }
    if (!Open(&error)) {
        std::cerr << "pindle-preview: " << error << "\n";
        return 1;
    }
    SetLogListener(&Preview::OnLog, this);
    OpenMusic();
    // Only a good first load makes the copy. After a failed first load there is nothing to fall
    // back to until a load succeeds.
    if (LoadFrom(m_dataDir))
        TakeSnapshot();
    m_loop = m_options.loop;
    m_loopFrom = m_options.loopFrom;
    m_loopTo = m_options.loopTo;
    m_playing = !m_options.paused;
    // A start time before the loop's start begins at the loop's start.
    SeekTo(m_loop && m_options.at < m_loopFrom ? m_loopFrom : m_options.at);

    while (!m_quit) {
        PlatformEvent event;
        while (PlatformPollEvent(&event)) {
            if (event.type == PlatformEventType::Quit) m_quit = true;
            if (event.type == PlatformEventType::KeyDown) HandleKey(event.virtualKey, event.shift);
            if (event.type == PlatformEventType::Exposed) m_redraw = true;
            if (event.type == PlatformEventType::Resized &&
                (event.width != m_width || event.height != m_height)) {
                m_resizeWidth = event.width;
                m_resizeHeight = event.height;
                m_resizeAt = Now();
            }
        }
        if (m_quit) break;
        // A resize applies only once it has settled. The content is unloaded before the frame size
        // changes, and Restart loads it fresh at the new size.
        if (m_resizeWidth > 0 && Now() - m_resizeAt > kResizeSettle) {
            m_width = m_resizeWidth;
            m_height = m_resizeHeight;
            m_resizeWidth = m_resizeHeight = 0;
            m_controller->UnloadContent();
            m_controller->SetFrameSize(m_width, m_height);
            Restart("window resized");
        }
        WatchForChanges();
        if (m_playing) {
            double time = ClockTime();
            // At the loop's end playback seeks back to its start, and this frame is skipped.
            if (m_loop && time >= m_loopTo) {
                SeekTo(m_loopFrom);
                continue;
            }
            // The time never runs backward between frames, so dt is never negative.
            if (time < m_time) time = m_time;
            Frame(time, time - m_time);
            // Sleeps instead of spinning when the picture can't change: no content, or the end has
            // been reached.
            if (!m_controller->HasContent() || time >= m_length)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else if (m_redraw) {
            Frame(m_time, 0.0);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    LogMessage("preview: quit at %s", FormatTime(m_time).c_str());
    return 0;
}

// --unpack: the archive into a folder of the author's, for editing.
int Unpack(const PreviewOptions& options) {
    // --unpack: the folder is made if needed, and a folder that already holds the data folder is
    // refused, so nothing is unpacked over an earlier copy. On success only the data folder's path
    // goes to stdout, ready to be given as PATH.
    std::error_code error;
    fs::create_directories(options.unpackTo, error);
    if (error || !fs::is_directory(options.unpackTo)) {
        std::cerr << "pindle-preview: can't make the folder " << options.unpackTo << "\n";
        return 1;
    }
    const fs::path root = fs::absolute(options.unpackTo, error).lexically_normal();
    const fs::path data = root / kDataFolderName;
    if (fs::exists(data)) {
        std::cerr << "pindle-preview: " << data.string()
                  << " exists already; unpack into another folder or remove it\n";
        return 1;
    }
    try {
        UnpackArchive(options.path, root.string() + "/");
    } catch (const FatalError& e) {
        std::cerr << "pindle-preview: " << e.what() << "\n";
        return 1;
    }
    std::cout << data.string() << "\n";
    return 0;
}

}  // namespace

// Exit codes: 2 for a bad command line, 1 for a failure reported by Run or Unpack, kFatalExitCode
// for a FatalError that escapes, and 0 otherwise.
int RunPreview(const std::vector<std::string>& args) {
    PreviewOptions options;
    std::string error;
    if (!ParsePreviewOptions(args, &options, &error)) {
        std::cerr << "pindle-preview: " << error << "\n(pindle-preview --help lists the options)\n";
        return 2;
    }
    if (options.help) {
        std::cout << kPreviewUsage;
        return 0;
    }
    // A fatal report from the content or the unpacker is thrown, so the preview lives on.
    FatalThrowScope fatal;
    // With --unpack only the archive path is used; the window options are ignored.
    if (!options.unpackTo.empty()) return Unpack(options);
    try {
        Preview preview(options);
        return preview.Run();
    } catch (const FatalError& e) {
        std::cerr << "pindle-preview: " << e.what() << "\n";
        return kFatalExitCode;
    }
}
