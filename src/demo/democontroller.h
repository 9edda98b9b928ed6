// The object that owns the running show: the window with its GL context, the content, the
// scene timeline, the renderer, the loading screen and the overlays (mask, cut fade, start and
// end screens). The start-up sequence gets it through GetInstance, calls Initialize,
// LoadContent and InitDrawingRoutines once, then Update and Draw every frame with the music
// time, and finally Release and DestroyInstance. Release is safe to call any number of times.
// A program that edits the content (the preview) may also UnloadContent and then LoadContent
// and InitDrawingRoutines again on the same window, and Seek to any time.
// Constructing it restarts the log with the debugger output on. It is also the content
// manager's factory and the window's input sink (authoring dumps to the log).
#pragma once

#include <memory>
#include <string>

#include "demo/cutfade.h"
#include "demo/genericsingleton.h"
#include "demo/mancam.h"
#include "gpu/icontentobserver.h"
#include "gpu/igraphicsengine.h"
#include "math/animationcurve.h"
#include "math/mat4.h"
#include "window/ikeyboardcallback.h"

class ContentManager;
class GraphicsEngine;
class ICamera;
class LoadingScreen;
class OpenglWindow;
class ScenesManager;
class SpriteBatch;

class DemoController : public IContentObserver,
                       public IKeyboardCallback,
                       public IGraphicsEngine,
                       public GenericSingleton<DemoController> {
public:
    DemoController();
    ~DemoController() override;

    bool Initialize(void* parent, const char* title, int width, int height, int bits,
                    int refreshRate, bool fullscreen, bool ownWindow);
    bool LoadContent(const std::string& dataDir);
    bool InitDrawingRoutines();
    bool Update(float time, float dt);
    bool Draw(float time, float dt);
    void Release();

    // Drops what LoadContent and InitDrawingRoutines made (content, scenes, renderer), keeping
    // the window and its context. Safe after a LoadContent that a fatal report ended part-way,
    // and safe to repeat. Every later LoadContent draws the same random numbers as the first.
    void UnloadContent();
    bool HasContent() const { return m_scenesManager != nullptr && m_engine != nullptr; }
    // The size the next LoadContent lays the frame out for (the window's, after a resize).
    void SetFrameSize(int width, int height);

    // Puts the show where stepping it from 0 on a grid of fps frames per second leaves it just
    // before the frame at time: the grid frames before time are stepped (the scene timeline,
    // the cameras, the cut fade and what the objects carry over, without drawing) and
    // Update(time, dt) then Draw(time, dt) make the frame a capture at that rate makes. Returns
    // dt: time less the last stepped frame's time (time itself when none was).
    float Seek(float time, int fps);

    // IContentObserver
    void OnError(const std::string& message) override;
    void OnLoadBegin(int itemCount) override;
    void OnItemLoaded() override;
    void OnLoadEnd() override;

    // IKeyboardCallback
    void OnClick() override;
    void OnKeyDown(int virtualKey) override;

    // IGraphicsEngine: the content loaders
    Texture* LoadTexture(const std::string& path) override;
    Shader* LoadShader(const std::string& vertexPath, const std::string& fragmentPath) override;
    Model* LoadModel(const std::string& path) override;
    AnimationData* LoadAnimation(const std::string& path) override;
    Material* LoadMaterial(const std::string& path) override;

    OpenglWindow* GetWindow() const { return m_window; }
    ContentManager* GetContentManager() const { return m_contentManager; }
    ScenesManager* GetScenesManager() const { return m_scenesManager.get(); }
    GraphicsEngine* GetEngine() const { return m_engine.get(); }
    const sm::Mat4& GetView() const { return m_view; }
    const sm::Mat4& GetProjection() const { return m_projection; }
    const sm::Mat4& GetViewProj() const { return m_viewProj; }
    float GetCutFade() const { return m_cutFade.GetValue(); }
    ManCam& GetManCam() { return m_manCam; }
    // The start screen fades out over 0 to 1.5 s, the end screen in over 356 to 358 s.
    void BuildFadeCurves();
    // Opacity of the overlays at a time, as Draw lays them (negative: not drawn).
    float StartScreenOpacity(float time) const;
    float EndScreenOpacity(float time) const;

private:
    void LogMatrixDump(const char* title, const char* name);

    int m_width = 0;
    int m_height = 0;
    OpenglWindow* m_window = nullptr;
    ContentManager* m_contentManager = nullptr;
    std::string m_contentRoot;
    LoadingScreen* m_loadingScreen = nullptr;  // lives until the process ends
    std::unique_ptr<ScenesManager> m_scenesManager;
    std::unique_ptr<GraphicsEngine> m_engine;
    ICamera* m_camera = nullptr;               // the active scene's, not owned
    ManCam m_manCam;
    sm::Mat4 m_view;
    sm::Mat4 m_projection;
    sm::Mat4 m_viewProj;
    Texture* m_blackTexture = nullptr;     // lives until the process ends
    Shader* m_spriteShader = nullptr;      // content's
    std::unique_ptr<SpriteBatch> m_spriteBatch;
    Texture* m_endScreen = nullptr;        // content's
    Texture* m_startScreen = nullptr;      // content's
    Texture* m_mask = nullptr;             // content's
    AnimationCurve<float> m_endFadeCurve;
    AnimationCurve<float> m_startFadeCurve;
    CutFade m_cutFade;
    float m_lastTime = 0.0f;  // the music time of the last update, for the authoring dumps
    int m_loads = 0;          // LoadContent calls so far
    unsigned m_randomAtFirstLoad = 0;
};

inline DemoController* GetInstance() { return DemoController::GetInstance(); }
inline void DestroyInstance() { DemoController::DestroyInstance(); }
