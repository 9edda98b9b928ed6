/*
 * Loads one scene and moves it along the show's time. LoadScene reads the records through a
 * SceneObjectFactory that fills the object lists, and takes the scene's name from them. Load must
 * come after LoadScene, since it finds the animation and camera file by that name and collects
 * every object's renderables. Update and Advance move the camera cursor forward with time; Rewind
 * resets it, along with the objects, so time can start over.
 */
#include "demo/basescene.h"

#include "base/assert.h"
#include "camera/animcameramanager.h"
#include "content/animation.h"
#include "content/animationdata.h"
#include "content/fileutils.h"
#include "gpu/contentmanager.h"
#include "objects/gameobject.h"
#include "objects/sceneobjectfactory.h"
#include "scene/scenedata.h"
#include "scene/sceneloader.h"

BaseScene::BaseScene() = default;
BaseScene::~BaseScene() = default;

// The records and name are replaced only on success; a failed load keeps the previous ones.
bool BaseScene::LoadScene(const std::string& fileName, std::string* problem) {
    SceneObjectFactory factory(m_gameObjects, m_ownedObjects,
                               ContentFileName(GetSceneFilePath(fileName)));
    // The global ::LoadScene is the file loader, not this method.
    std::unique_ptr<SceneData> records = ::LoadScene(fileName, factory, problem);
    if (!records) return false;
    m_name = records->name;
    m_sceneRecords = std::move(records);
    return true;
}

void BaseScene::Load() {
    Setup();

    // The animation must exist before the cameras load, because each camera binds to one of its
    // nodes.
    const AnimationData* data = g_contentManager->GetAnimation(m_name);
    if (!data) {
        ReportFatal("scene \"" + m_name + "\": animation \"" + m_name +
                    "\" is missing (animations/" + m_name + ".ani): the scene has no cameras");
    }
    m_animation = std::make_unique<Animation>(data);
    m_cameraManager = std::make_unique<AnimCameraManager>();
    m_cameraManager->Load(GetSceneContentPath() + "cameras/" + m_name + ".cam", m_animation.get());
    // GetStartTime and GetEndTime read the first and last camera, so an empty camera file has to
    // stop here.
    if (m_cameraManager->GetCamerasCount() == 0) {
        ReportFatal("scene \"" + m_name + "\": cameras/" + m_name +
                    ".cam holds no camera, so the scene can't be shown");
    }

    for (GameObject* object : m_gameObjects)
        for (Renderable* renderable : object->GetRenderables()) m_renderables.push_back(renderable);
}

// Always returns true.
bool BaseScene::Update(float time, float dt) {
    m_animation->Update(time, sm::Mat4(), dt);
    m_camera = m_cameraManager->GetCameraAt(time);
    for (GameObject* object : m_gameObjects) object->Update(time, dt);
    return true;
}

// Unlike Update, this leaves the animation unevaluated and only moves the camera cursor and the
// objects.
void BaseScene::Advance(float time, float dt) {
    m_camera = m_cameraManager->GetCameraAt(time);
    for (GameObject* object : m_gameObjects) object->Advance(time, dt);
}

void BaseScene::Rewind() {
    m_cameraManager->Rewind();
    // The camera stays null until the next Update or Advance picks one.
    m_camera = nullptr;
    for (GameObject* object : m_gameObjects) object->Rewind();
}

// The start of the first camera and the end of the last one give the scene's span, since the
// cameras are kept sorted by end time.
float BaseScene::GetStartTime() { return m_cameraManager->GetCamera(0)->GetStartTime(); }

float BaseScene::GetEndTime() {
    return m_cameraManager->GetCamera(m_cameraManager->GetCamerasCount() - 1)->GetEndTime();
}

GameObject* BaseScene::FindGameObject(const std::string& name) const {
    for (GameObject* object : m_gameObjects)
        if (object->GetName() == name) return object;
    return nullptr;
}
