// The browser's WebGL2: no debug output, and shaders in OpenGL ES 3.00 with high precision.
// The show's sources are written in what desktop GLSL 3.30 and ES 3.00 share. WebGL's derivatives
// may be coarse (SwiftShader's are), so the sources that trade values across a 2x2 quad through
// fine ones compute them per pixel instead (PINDLE_NO_FINE_DERIVATIVES).
#include "platform/gl.h"

void PlatformInstallGlDebugOutput() {}

const std::string& PlatformShaderHeader() {
    static const std::string kHeader =
        "#version 300 es\n"
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2D;\n"
        "#define PINDLE_NO_FINE_DERIVATIVES 1\n";
    return kHeader;
}
