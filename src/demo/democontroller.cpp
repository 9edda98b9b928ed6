/*
 * Runs the show around one window. Initialize makes the window, the GL state, the loading screen
 * and a small black texture. LoadContent fills a ContentManager from the data folder, links the
 * overlay shaders and builds the scene timeline and the renderer. Each frame, Update advances the
 * timeline and the active scene and derives the matrices from the scene's camera, then Draw
 * renders the scene and stacks the overlays. UnloadContent tears things down so nothing outlives
 * the content it points into, and Seek replays the timeline without drawing.
 */
#include "demo/democontroller.h"

#include <GL/glew.h>
#include <sys/stat.h>

#include "base/assert.h"
#include "base/keptuntilexit.h"
#include "base/log.h"
#include "camera/animcamera.h"
#include "content/animationdata.h"
#include "content/fileutils.h"
#include "content/materialloader.h"
#include "content/model.h"
#include "content/modelloader.h"
#include "content/showdata.h"
#include "demo/basescene.h"
#include "demo/camerabookmark.h"
#include "demo/scenesmanager.h"
#include "gpu/contentmanager.h"
#include "gpu/shader.h"
#include "gpu/texture.h"
#include "math/random.h"
#include "platform/filesystem.h"
#include "platform/video.h"
#include "render/billboard.h"
#include "render/drawingroutines.h"
#include "render/glcheck.h"
#include "render/glsetup.h"
#include "render/graphicsengine.h"
#include "render/graphicslog.h"
#include "render/loadingscreen.h"
#include "render/passtimer.h"
#include "render/spritebatch.h"
#include "scene/sceneloader.h"
#include "window/keyboard.h"
#include "window/openglwindow.h"

namespace {

// The authoring keys' toggles.
int g_fovKeyFlag = 0;
// Logged by OnClick and then flipped, so the first click logs 1.
int g_greetzValue = 1;

// The keys are matched against their uppercase character codes.
constexpr int kKeyB = 'B';
constexpr int kKeyC = 'C';
constexpr int kKeyL = 'L';

}  // namespace

DemoController::DemoController() { InitLog(true, true, false, "log.txt"); }

// Release nulls everything it frees, so destruction after an explicit Release frees nothing twice.
DemoController::~DemoController() { Release(); }

bool DemoController::Initialize(void* parent, const char* title, int width, int height, int bits,
                                int refreshRate, bool fullscreen, bool ownWindow) {
    m_width = width;
    m_height = height;

    m_window = new OpenglWindow;
    // On failure the window's own error text, when it has one, follows the generic message, and
    // Release drops the half-made window before false is returned.
    if (!m_window->Create(parent, title, width, height, bits, refreshRate, fullscreen, ownWindow,
                          this)) {
        LogMessage("couldn't initialize opengl window");
        if (!m_window->LastError().empty()) LogMessage("window: %s", m_window->LastError().c_str());
        Release();
        return false;
    }

    std::string error;
    // A missing GL entry point is logged with its reason before the assertion.
    if (!LoadGlEntryPoints(&error)) {
        LogMessage("GL: %s", error.c_str());
        ASSERT(false);
    }
    // A swap interval of 0 presents without waiting for vertical sync.
    PlatformSetSwapInterval(0);

    LogMessage("OpenGl Vendor: %s", GlVendor());
    LogMessage("OpenGl Version: %s", GlVersion());

    SetDefaultGlState(m_width, m_height);
    InstallGlDebugOutput();
    GlCheck::After("the window's start-up");

    // The loading screen and the black texture are handed to KeptUntilExit, and UnloadContent
    // never touches them, so they survive content reloads.
    m_loadingScreen = KeptUntilExit(new LoadingScreen(m_window));
    // Four texels of four bytes each, uploaded as a 2×2 32-bit texture with nearest filtering; the
    // cut fade blits it.
    const unsigned char black[2 * 2 * 4] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    m_blackTexture = KeptUntilExit(
        new Texture(2, 2, 32, black, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST, false));
    // Paired with Billboard::ReleaseBuffer in Release.
    Billboard::CreateBuffer();
    return true;
}

namespace {

// A texture the controller needs did not load. A file that failed to decode has said why
// already; one that is not there at all is named here, before the fatal check.
void ReportMissingTexture(const std::string& dataDir, const std::string& name) {
    // Either extension counts: if the file is there, its loader has already logged why it failed
    // to decode, so nothing more is said.
    for (const char* extension : {".png", ".jpg"}) {
        struct stat st;
        if (stat(PlatformResolvePath(dataDir + "textures/" + name + extension).c_str(), &st) == 0)
            return;
    }
    LogMessage("textures/%s.png: required, but textures/ has no %s.png or %s.jpg", name.c_str(),
               name.c_str(), name.c_str());
}

}  // namespace

// The post-increment test makes the first call the one that saves the random state and every later
// call restore it, and it leaves m_loads at 1 for the loading-screen check below.
bool DemoController::LoadContent(const std::string& dataDir) {
    // The ribbons scatter with the random numbers: a reload draws the first load's.
    if (m_loads++ == 0)
        m_randomAtFirstLoad = sm::RandomState();
    else
        sm::SetRandomState(m_randomAtFirstLoad);
    // The controller is the manager's factory, so every file goes through the Load* methods at the
    // end of this file.
    m_contentManager = new ContentManager(this);
    // Content reports name files below the data folder ("textures/end.png").
    SetContentRoot(dataDir);

    // A reload keeps the last frame on screen rather than the loading picture.
    if (m_loads == 1) {
        m_loadingScreen->Init(dataDir);
        m_loadingScreen->Draw();
        // Where the system presents only between passes (the browser), the picture shows now.
        PlatformFrameDone();
    }

    m_contentRoot = dataDir;
    SetSceneContentPath(dataDir);

    // ResolveReferences wires models to materials and materials to textures by name, so it has to
    // come after every kind has loaded.
    m_contentManager->LoadModels(dataDir + "models/");
    m_contentManager->LoadTextures(dataDir + "textures/");
    m_contentManager->LoadShaders(dataDir + "effects/");
    m_contentManager->LoadAnimations(dataDir + "animations/");
    m_contentManager->LoadMaterials(dataDir + "materials/");
    m_contentManager->LoadSkinnedMeshes(dataDir + "SkinnedMeshes/");
    m_contentManager->ResolveReferences();

    Shader* vgShader = m_contentManager->GetShader("VectorGraphics");
    ASSERT(vgShader != NULL);
    // Attribute locations are bound before Link because GL applies them only at link time.
    vgShader->BindAttribLocation(0, "a_position");
    vgShader->Link();
    GraphicsLog::SetShader(vgShader);

    m_spriteShader = m_contentManager->GetShader("Sprite");
    ASSERT(m_spriteShader != NULL);
    m_spriteShader->BindAttribLocation(0, "a_position");
    m_spriteShader->BindAttribLocation(1, "a_coords");
    m_spriteShader->Link();
    // Pixel-space projection: x runs from 0 to the width and y from 0 to the height, e.g. 0..1280
    // by 0..720.
    m_spriteBatch = std::make_unique<SpriteBatch>(
        m_spriteShader,
        sm::Mat4::Ortho(0.0f, static_cast<float>(m_width), 0.0f, static_cast<float>(m_height)));

    m_endScreen = m_contentManager->GetTexture("end");
    if (!m_endScreen) ReportMissingTexture(dataDir, "end");
    ASSERT(m_endScreen != NULL);
    m_startScreen = m_contentManager->GetTexture("loader");
    if (!m_startScreen) ReportMissingTexture(dataDir, "loader");
    ASSERT(m_startScreen != NULL);
    m_mask = m_contentManager->GetTexture("maskovel");
    if (!m_mask) ReportMissingTexture(dataDir, "maskovel");
    ASSERT(m_mask != NULL);

    BuildFadeCurves();

    // Init builds and loads every scene now, so the first scene's renderables exist when the
    // engine is given them below.
    m_scenesManager = std::make_unique<ScenesManager>();
    m_scenesManager->Init();

    m_engine = std::make_unique<GraphicsEngine>(m_width, m_height);
    m_engine->Initialize();
    // The engine draws the first scene's list until Update or Seek rebinds it after a scene
    // change.
    m_engine->SetRenderables(m_scenesManager->GetActiveScene()->GetRenderables());
    GlCheck::After("loading the content");
    return true;
}

bool DemoController::InitDrawingRoutines() {
    DrawingRoutines::LoadShaders(m_contentManager);
    GlCheck::After("the drawing routines' start-up");
    return true;
}

bool DemoController::Update(float time, float dt) {
    m_lastTime = time;
    // Key 1 stores the free camera in bookmark slot 0 when left shift is held, and otherwise
    // restores it from that slot.
    if (IsKeyPressed(kKey1)) {
        if (IsKeyDown(kKeyLeftShift))
            SaveCameraBookmark(m_manCam, 0);
        else
            LoadCameraBookmark(m_manCam, 0);
    }

    // The timeline moves first, so the scene updated below is the one active at this time; the
    // engine's list is swapped only on the update that changed scene.
    m_scenesManager->Update(time);
    m_camera = nullptr;
    BaseScene* scene = m_scenesManager->GetActiveScene();
    if (m_scenesManager->HasChanged()) m_engine->SetRenderables(scene->GetRenderables());
    scene->Update(time, dt);
    // The camera is taken only after the scene's Update, which is where the scene picks it.
    m_camera = scene->GetCamera();

    m_camera->GetViewMatrix(m_view);
    // The aspect is width over height, e.g. 1280×720 gives about 1.778, and the FOV is asked for
    // at this time.
    m_projection = sm::Mat4::Perspective(m_camera->GetFov(time),
                                         static_cast<float>(m_width) / static_cast<float>(m_height),
                                         m_camera->GetNear(), m_camera->GetFar());
    m_viewProj = m_projection * m_view;
    GlCheck::After("the update");
    return true;
}

// Both curves start empty, so rebuilding them on a reload adds no duplicate keys.
void DemoController::BuildFadeCurves() {
    m_endFadeCurve = AnimationCurve<float>();
    m_endFadeCurve.AddKey(kEndFadeStart, 0.0f, 0.0f, 0.0f);
    m_endFadeCurve.AddKey(kEndFadeEnd, 1.0f, 0.0f, 0.0f);
    m_endFadeCurve.ComputeTangents();
    m_startFadeCurve = AnimationCurve<float>();
    // The start screen goes from fully opaque at 0 s to clear at 1.5 s.
    m_startFadeCurve.AddKey(0.0f, 1.0f, 0.0f, 0.0f);
    m_startFadeCurve.AddKey(1.5f, 0.0f, 0.0f, 0.0f);
    m_startFadeCurve.ComputeTangents();
}

float DemoController::EndScreenOpacity(float time) const {
    // Before the curve's first key the result is -1, which Draw reads as not drawn.
    return time >= m_endFadeCurve.GetStartTime() ? m_endFadeCurve.Evaluate(time) : -1.0f;
}

float DemoController::StartScreenOpacity(float time) const {
    // The result is -1 once time is past the last key at 1.5 s, so e.g. at 2 s the start screen is
    // skipped.
    return time <= m_startFadeCurve.GetEndTime() ? m_startFadeCurve.Evaluate(time) : -1.0f;
}

bool DemoController::Draw(float time, float dt) {
    // Draw uses the camera and matrices that Update left, so Update has to run for the frame
    // first.
    PrepareFrame(m_width, m_height);
    DrawingRoutines::SetViewProjMatrix(m_viewProj);
    sm::Vec3 eye;
    m_camera->GetPosition(eye);
    DrawingRoutines::SetEyePosition(eye);
    // The light sits at the eye.
    DrawingRoutines::SetLightPosition(eye);

    m_engine->Render();

    PassTimer::Begin();
    // The overlays stack in call order, each over the last: the mask at half opacity, then the cut
    // fade's black, then the end screen, with the start screen on top.
    m_engine->BlitOpacity(m_mask, 0.5f);
    // The fade is stepped every drawn frame even when it returns 0, so its state keeps following
    // the camera; Seek steps it the same way without drawing.
    const float cut = m_cutFade.Update(m_camera, time, dt);
    if (cut > 0.0f) m_engine->BlitOpacity(m_blackTexture, cut);
    const float end = EndScreenOpacity(time);
    if (end >= 0.0f) m_engine->BlitOpacity(m_endScreen, end);
    const float start = StartScreenOpacity(time);
    if (start >= 0.0f) m_engine->BlitOpacity(m_startScreen, start);
    // The overlays' GPU time is recorded as one pass.
    PassTimer::End(&FramePassTimes::overlays);
    GlCheck::After("the overlays");

    GraphicsLog::SetMatrix(m_viewProj);
    GraphicsLog::Flush();

    m_window->SwapBuffers();
    GlCheck::After("the present");
    return true;
}

void DemoController::UnloadContent() {
    // Scenes and the renderer point into the content: they go first.
    m_camera = nullptr;
    m_engine.reset();
    m_scenesManager.reset();
    m_spriteBatch.reset();
    // Pointers into content are cleared so none dangle once the manager is deleted.
    m_spriteShader = nullptr;
    m_endScreen = m_startScreen = m_mask = nullptr;
    GraphicsLog::SetShader(nullptr);
    DrawingRoutines::ForgetShaders();
    // The fade starts clear on the next load.
    m_cutFade.Reset();
    // Content holds GL objects: it goes while the context still exists.
    if (m_contentManager) {
        delete m_contentManager;
        // Nulled so that a repeated call, or Release after this one, skips the delete.
        m_contentManager = nullptr;
    }
}

// Only the size and the GL state change here; the sprite projection and the renderer keep the old
// size until the next LoadContent builds them anew.
void DemoController::SetFrameSize(int width, int height) {
    m_width = width;
    m_height = height;
    if (m_window) m_window->SetSize(width, height);
    SetDefaultGlState(m_width, m_height);
}

float DemoController::Seek(float time, int fps) {
    // Rewind sets HasChanged and restarts every scene's objects, so stepping from 0 reproduces a
    // straight run.
    m_scenesManager->Rewind();
    m_cutFade.Reset();
    // The grid frames before time, as a capture at fps renders them. A time within a tenth of
    // a millisecond of a grid frame is that frame: a float time is as close as that to the
    // grid time it was made from, all through the show.
    const double target = static_cast<double>(time);
    float previous = 0.0f;
    // With fps 30 and time 0.1, the frames at 0, 1/30 and 2/30 are stepped (the first with dt 0),
    // 3/30 lies within 1e-4 of 0.1 and ends the loop, and the result is 0.1 − 0.0667 ≈ 0.0333. A
    // time of 0 steps nothing and returns 0.
    for (int64_t k = 0;; ++k) {
        // Each grid time is computed from k in double rather than by summing, so no error builds
        // up over a long show.
        const double gridTime = static_cast<double>(k) / fps;
        if (gridTime >= target - 1e-4) break;
        const float t = static_cast<float>(gridTime);
        const float dt = t - previous;
        previous = t;
        // Each step does what Update does, less the drawing and the matrices: the timeline, the
        // scene's lasting effects and the cut fade.
        m_scenesManager->Update(t);
        BaseScene* scene = m_scenesManager->GetActiveScene();
        scene->Advance(t, dt);
        m_cutFade.Update(scene->GetCamera(), t, dt);
    }
    // The engine is bound once at the end, since the scene changes made while stepping never
    // reached it.
    m_engine->SetRenderables(m_scenesManager->GetActiveScene()->GetRenderables());
    return time - previous;
}

void DemoController::Release() {
    UnloadContent();
    // The billboard buffer is a GL object too.
    Billboard::ReleaseBuffer();
    if (m_window) {
        // The running GL error count is reported only when checking is on.
        if (GlCheck::Enabled()) {
            GlCheck::After("the shutdown");
            LogMessage("GL check: %lu errors", GlCheck::Count());
        }
        m_window->Destroy();
        delete m_window;
        m_window = nullptr;
    }
}

void DemoController::OnError(const std::string& message) {
    LogMessage("error: %s", message.c_str());
}

// Progress from the content manager feeds the loading screen; reports that come before Initialize
// has made it are dropped.
void DemoController::OnLoadBegin(int itemCount) {
    if (m_loadingScreen) m_loadingScreen->SetTotal(itemCount);
}

void DemoController::OnItemLoaded() {
    if (m_loadingScreen) m_loadingScreen->AddLoaded();
}

void DemoController::OnLoadEnd() {}

// Prints the 16 entries of m_view as C assignments under the given name.
void DemoController::LogMatrixDump(const char* title, const char* name) {
    LogMessage("%s", title);
    for (int i = 0; i < 16; ++i) LogMessage("%s.a[%d] = %.4ff;", name, i, m_view.m[i]);
    LogMessage("%s", "");
}

void DemoController::OnKeyDown(int virtualKey) {
    // Codes outside 66 to 88 return at once; the handled letters B, C and L (66, 67 and 76) lie
    // inside that range.
    if (virtualKey < 66 || virtualKey > 88) return;
    switch (virtualKey) {
        case kKeyB:
            // Flips between 0 and 1, then logs the new value with the time of the last update.
            g_fovKeyFlag = g_fovKeyFlag == 0 ? 1 : 0;
            LogMessage("m_fovAnim->SetValue(%d, %.4f);", g_fovKeyFlag, m_lastTime);
            break;
        case kKeyC:
            LogMatrixDump("Camera", "m_view");
            break;
        case kKeyL:
            LogMatrixDump("Light", "lightTransform");
            break;
        default:
            break;
    }
}

void DemoController::OnClick() {
    // Logs the current value and only then flips it, the reverse of the B key's order.
    LogMessage("changeGreetzProp->SetValue(%d, %.4f);", g_greetzValue, m_lastTime);
    g_greetzValue = g_greetzValue == 0 ? 1 : 0;
}

Texture* DemoController::LoadTexture(const std::string& path) {
    return Texture::LoadFromFile(path);
}

Shader* DemoController::LoadShader(const std::string& vertexPath, const std::string& fragmentPath) {
    return Shader::LoadShader(vertexPath, fragmentPath);
}

// Each loader gives up its object to the content manager, which takes ownership only of non-null
// results.
Model* DemoController::LoadModel(const std::string& path) { return ::LoadModel(path).release(); }

AnimationData* DemoController::LoadAnimation(const std::string& path) {
    return ::LoadAnimation(path).release();
}

Material* DemoController::LoadMaterial(const std::string& path) {
    return ::LoadMaterial(path).release();
}
