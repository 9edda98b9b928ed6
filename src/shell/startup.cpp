/*
 * Runs the shared start-up in a fixed order: UnpackShowData extracts the archive into the
 * temporary folder, then StartShow makes the controller's surface through OpenShowSurface and
 * loads its content and drawing routines through LoadShowContent. Each failure puts a reason in
 * *error, and StopShow is called before null is returned.
 */
#include "shell/startup.h"

#include "base/log.h"
#include "content/showdata.h"
#include "content/unpackarchive.h"
#include "demo/democontroller.h"
#include "platform/filesystem.h"

namespace {

const char* const kWindowTitle = "Pindle :: by Korvane";

}  // namespace

std::string UnpackShowData(const std::string& archivePath) {
    const std::string tempDir = PlatformTempFolder();
    UnpackArchive(archivePath, tempDir);
    LogMessage("LODA %d", 146);
    // The temporary folder is joined straight to the folder name with no separator between, and
    // the trailing '/' lets callers append file names directly.
    return tempDir + kDataFolderName + "/";
}

DemoController* OpenShowSurface(const ShowSurface& surface, std::string* error) {
    DemoController* controller = GetInstance();
    if (!controller->Initialize(nullptr, kWindowTitle, surface.width, surface.height,
                                surface.bits, surface.refreshRate, surface.fullscreen, true)) {
        *error = "the show could not make its GL surface";
        // The half-made controller is released here, so the caller gets null with nothing left to
        // undo.
        StopShow();
        return nullptr;
    }
    LogMessage("LODA %d", 161);
    return controller;
}

bool LoadShowContent(DemoController* controller, const std::string& dataDir,
                     std::string* error) {
    if (!controller->LoadContent(dataDir)) {
        *error = "the show's content did not load";
        return false;
    }
    LogMessage("LODA %d", 170);
    if (!controller->InitDrawingRoutines()) {
        *error = "the show's drawing routines did not start";
        return false;
    }
    LogMessage("LODA %d", 179);
    return true;
}

DemoController* StartShow(const ShowSurface& surface, const std::string& dataDir,
                          std::string* error) {
    DemoController* controller = OpenShowSurface(surface, error);
    if (!controller) return nullptr;
    // Unlike a caller of LoadShowContent that wants to reload, StartShow tears the surface down
    // when content fails.
    if (!LoadShowContent(controller, dataDir, error)) {
        StopShow();
        return nullptr;
    }
    return controller;
}

void StopShow() {
    // Returning early when no instance exists makes a second call, or one after a failed start, do
    // nothing.
    if (!DemoController::HasInstance()) return;
    GetInstance()->Release();
    DestroyInstance();
}
