/*
 * Loads the GL entry points and resets GL state at start-up and at each frame. LoadGlEntryPoints
 * comes before everything else here.
 */
#include "render/glsetup.h"

#include <GL/glew.h>

#include "platform/gl.h"

bool LoadGlEntryPoints(std::string* error) {
    // Set before glewInit so GLEW looks up entry points even where the extension string does not
    // list them, which core contexts need.
    glewExperimental = GL_TRUE;
    GLenum result = glewInit();
    // 4 is GLEW_ERROR_NO_GLX_DISPLAY: returned on EGL contexts after every entry point loaded.
    if (result != GLEW_OK && result != 4) {
        *error = reinterpret_cast<const char*>(glewGetErrorString(result));
        return false;
    }
    // Entry points beyond 1.1 that the show relies on.
    struct Needed {
        const void* fn;
        const char* name;
    };
    // A null pointer here means the function was not loaded. The first missing one is named, for
    // example "missing GL entry point glDrawBuffers".
    const Needed needed[] = {
        {reinterpret_cast<const void*>(glGenBuffers), "glGenBuffers"},
        {reinterpret_cast<const void*>(glCreateShader), "glCreateShader"},
        {reinterpret_cast<const void*>(glGenFramebuffers), "glGenFramebuffers"},
        {reinterpret_cast<const void*>(glDrawBuffers), "glDrawBuffers"},
        {reinterpret_cast<const void*>(glGenerateMipmap), "glGenerateMipmap"},
        {reinterpret_cast<const void*>(glVertexAttribIPointer), "glVertexAttribIPointer"},
    };
    for (const Needed& n : needed) {
        if (!n.fn) {
            *error = std::string("missing GL entry point ") + n.name;
            return false;
        }
    }
    return true;
}

const char* GlVendor() { return reinterpret_cast<const char*>(glGetString(GL_VENDOR)); }
const char* GlVersion() { return reinterpret_cast<const char*>(glGetString(GL_VERSION)); }

void SetDefaultGlState(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

void InstallGlDebugOutput() { PlatformInstallGlDebugOutput(); }

void PrepareFrame(int width, int height) {
    glViewport(0, 0, width, height);
    // Depth writes are turned back on because the transparent materials and the post-processing
    // passes leave glDepthMask off, and glClear does not clear depth while it is off.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void ClearFrame(int width, int height) {
    PrepareFrame(width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
