// The desktop GL (Linux and Windows): debug output through the entry point GLEW loaded, and the
// sources' own shading-language versions.
#include "platform/gl.h"

#include <GL/glew.h>

namespace {

void GLAPIENTRY IgnoreDebugMessage(GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar*,
                                   const void*) {}

}  // namespace

void PlatformInstallGlDebugOutput() {
    if (!glDebugMessageCallback) return;
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(IgnoreDebugMessage, nullptr);
}

const std::string& PlatformShaderHeader() {
    static const std::string kNone;
    return kNone;
}
