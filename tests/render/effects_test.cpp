// The show's hand-written programs in content/effects: they compile cleanly on Mesa with no
// extension, the post-processing ones take the quad at location 0 without a relink, and each
// drawing-routine program lights a triangle into both colour targets.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "gpu/shader.h"
#include "gpu/texture.h"
#include "render/drawingroutines.h"
#include "render/framebuffer.h"
#include "renderfixtures.h"
#include "support/glcontext.h"
#include "support/tempdir.h"

namespace {

TEST(Effects, CompileAndLinkWithoutAWordFromTheDriver) {
    GlTestContext gl;
    // Every file in the effects folder is read, and none may ask for an extension.
    for (const auto& entry : std::filesystem::directory_iterator(EffectsFolder())) {
        std::string source = ReadFileBytes(entry.path().string());
        EXPECT_EQ(source.find("#extension"), std::string::npos) << entry.path();
    }
    // Any text ProgramContent prints on either stream while it builds the programs fails the test.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ProgramContent content({EffectsFolder()});
    std::string compileLog = testing::internal::GetCapturedStderr();
    std::string linkLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(compileLog, "");
    EXPECT_EQ(linkLog, "");

    // The post-processing programs must already have a_position at location 0, where the quad
    // feeds its positions, with no rebinding and relinking.
    for (const char* name : {"Downsample", "Blit", "BlitOpacity", "HoriBlur", "VertBlur", "Add"}) {
        Shader* shader = content.manager.GetShader(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(glGetAttribLocation(shader->GetProgramId(), "a_position"), 0) << name;
    }
}

TEST(Effects, AHeaderStandsInForTheVersionLineAndKeepsTheLineNumbers) {
    struct Case {
        const char* source;
        const char* header;
        const char* expected;
    };
    const Case cases[] = {
        {"#version 330 core\nvoid main() {}\n", "", "#version 330 core\nvoid main() {}\n"},
        {"#version 450\nvoid main() {}\n", "#version 300 es\nprecision highp float;\n",
         "#version 300 es\nprecision highp float;\n#line 2\nvoid main() {}\n"},
        {"  #version 330\r\nx\n", "H\n", "H\n#line 2\nx\n"},
        {"void main() {}\n", "H\n", "H\n#line 1\nvoid main() {}\n"},
        {"#version 330", "H\n", "H\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(AdaptShaderSource(c.source, c.header), c.expected);
}

// Every effect also compiles as OpenGL ES 3.00, the browser's shading language, behind the
// header that stands in for its version line there (Mesa compiles ES shaders too).
TEST(Effects, EveryEffectCompilesAsEsThreeHundred) {
    GlTestContext gl;
    const std::string header =
        "#version 300 es\nprecision highp float;\nprecision highp int;\n"
        "precision highp sampler2D;\n#define PINDLE_NO_FINE_DERIVATIVES 1\n";
    int compiled = 0;
    for (const auto& entry : std::filesystem::directory_iterator(EffectsFolder())) {
        const std::string ext = entry.path().extension().string();
        // Only vertex (.vpr) and fragment (.fpr) programs are compiled; any other file in the
        // folder is skipped.
        if (ext != ".vpr" && ext != ".fpr") continue;
        const std::string source = AdaptShaderSource(ReadFileBytes(entry.path().string()), header);
        const GLuint shader = glCreateShader(ext == ".vpr" ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint status = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
        char log[1024] = "";
        // The log is read whatever the status, so a failure shows the compiler's reason; anything
        // past 1024 bytes is cut off.
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        EXPECT_EQ(status, GL_TRUE) << entry.path() << ": " << log;
        glDeleteShader(shader);
        ++compiled;
    }
    // Keeps the loop from passing with nothing checked if the folder were empty or held no
    // programs.
    EXPECT_GT(compiled, 40);
}

std::unique_ptr<Texture> Solid(unsigned char r, unsigned char g, unsigned char b) {
    const unsigned char texel[4] = {r, g, b, 255};
    // A 1x1 opaque texture of one colour with nearest filtering, for each texture a routine
    // samples.
    return std::make_unique<Texture>(1, 1, 32, texel, GL_REPEAT, GL_NEAREST, GL_NEAREST, false);
}

// The attributes other than the position, as constants: no normal or tangent (the zero
// vector, as the meshes give), one diffuse and light map coordinate, a cyan vertex colour and
// an identity triangle transform.
void SetConstantAttributes(const Shader& shader) {
    glEnableVertexAttribArray(0);
    // Turns off arrays left from earlier draws, so only the position comes from the mesh and the
    // other attributes take the constant values set below.
    for (GLuint location = 1; location <= 8; ++location) glDisableVertexAttribArray(location);
    auto location = [&](const char* name) {
        return glGetAttribLocation(shader.GetProgramId(), name);
    };
    for (const char* name : {"a_normal", "a_tangent"}) {
        // location > 0 skips attributes the program lacks (-1) as well as location 0, which holds
        // the position.
        if (location(name) > 0) glVertexAttrib4f(location(name), 0, 0, 0, 1);
    }
    for (const char* name : {"a_coordsDiff", "a_coordsLightmap"}) {
        if (location(name) > 0) glVertexAttrib4f(location(name), 0.5f, 0.5f, 0, 1);
    }
    if (location("a_color") > 0) glVertexAttrib4f(location("a_color"), 0.2f, 0.8f, 1.0f, 1.0f);
    if (location("a_transform") > 0) {
        for (GLuint column = 0; column < 4; ++column) {
            // A mat4 attribute takes four consecutive locations, one per column; column c gets 1
            // in component c and 0 elsewhere, which is the identity.
            glVertexAttrib4f(location("a_transform") + column, column == 0, column == 1,
                             column == 2, column == 3);
        }
    }
}

TEST(Effects, DrawingRoutineProgramsLightATriangleIntoBothTargets) {
    GlTestContext gl;
    TempDir dir;
    WriteFileBytes(dir.File("SpecularBlur.vpr"),
                   "#version 330\nlayout(location = 0) in vec3 a_position;\n"
                   "void main() { gl_Position = vec4(a_position, 1.0); }\n");
    WriteFileBytes(dir.File("SpecularBlur.fpr"),
                   "#version 330\nout vec4 o_color;\nvoid main() { o_color = vec4(1.0); }\n");
    // ProgramContent is given the effects folder and the temporary folder holding the SpecularBlur
    // pair written above.
    ProgramContent content({EffectsFolder(), dir.Path() + "/"});
    // Must run before the Get*Shader calls in the loop, each of which is checked for null.
    DrawingRoutines::LoadShaders(&content.manager);

    const int size = 96;
    Texture color(size, size, 32, nullptr, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST, false);
    Texture glow(size, size, 32, nullptr, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST, false);
    Framebuffer target;
    target.Setup(size, size, 32);
    target.Bind();
    target.AttachColorTexture(color.GetId(), 0);
    target.AttachColorTexture(glow.GetId(), 1);
    target.CheckStatus();
    const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // Sends fragment outputs 0 and 1 to the two attached textures, so each routine's colour and
    // glow can be read back separately.
    glDrawBuffers(2, buffers);
    glViewport(0, 0, size, size);
    // With depth testing and blending off, each draw's output is written unchanged over the
    // cleared targets.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClearColor(0, 0, 0, 0);

    std::unique_ptr<Texture> diffuse = Solid(60, 200, 255);
    std::unique_ptr<Texture> flatNormals = Solid(128, 128, 255);
    std::unique_ptr<Texture> lightmap = Solid(255, 255, 255);
    std::unique_ptr<Texture> farDepth = Solid(255, 255, 255);  // nothing casts a shadow
    // Tilted, so that the light falls on it at an angle.
    TriangleMesh mesh({-0.8f, -0.7f, 0.3f, 0.8f, -0.7f, -0.3f, 0.0f, 0.8f, 0.0f});

    Pixels sheet;
    // One size x size tile per case, side by side, saved as a single PNG at the end.
    sheet.width = size * 11;
    sheet.height = size;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * size * 4, 0);
    struct Case {
        Shader* (*get)();
        const char* name;
    };
    const Case cases[] = {
        {DrawingRoutines::GetBlackShader, "Black"},
        {DrawingRoutines::GetColorShader, "Color"},
        {DrawingRoutines::GetDiffShader, "Diff"},
        {DrawingRoutines::GetDiffNormShader, "DiffNorm"},
        {DrawingRoutines::GetDiffLightMapShader, "DiffLightMap"},
        {DrawingRoutines::GetDiffNormLightmapShader, "DiffNormLightmap"},
        {DrawingRoutines::GetShadowMapShader, "ShadowMap"},
        {DrawingRoutines::GetSmColorShader, "SM_Color"},
        {DrawingRoutines::GetSpecularColoredShader, "SpecularColored"},
        {DrawingRoutines::GetSmDiffNormShader, "SM_DiffNorm"},
        {DrawingRoutines::GetSmDiffNormLightmapShader, "SM_DiffNormLightmap"},
    };
    const sm::Mat4 identity;
    // i selects both the case and its tile in the sheet.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = cases[i].name;
        Shader* shader = cases[i].get();
        ASSERT_NE(shader, nullptr) << name;
        glClear(GL_COLOR_BUFFER_BIT);
        shader->Use();
        // Every program gets the same uniforms and textures, so the routines draw from the same
        // inputs.
        shader->SetMatrix4("u_viewProjMatrix", identity);
        shader->SetMatrix4Array("u_shadowMatrix", 1, &identity);
        shader->SetVec4("u_color", 0.2f, 0.8f, 1.0f, 1.0f);
        shader->SetFloat("u_glowMultiplier", 0.5f);
        shader->SetVec3("u_eyePosition", 0.0f, 0.0f, 2.0f);
        shader->SetVec3("u_lightPosition", 1.0f, 1.0f, 2.0f);
        shader->SetTexture("u_texDiff", 0, diffuse->GetId());
        shader->SetTexture("u_texNorm", 1, flatNormals->GetId());
        shader->SetTexture("u_texLightmap", 2, lightmap->GetId());
        shader->SetTexture("u_texShadowMap", 3, farDepth->GetId());
        SetConstantAttributes(*shader);
        mesh.Draw();
        glDisableVertexAttribArray(0);
        ExpectNoGlError(cases[i].name);

        Pixels lit = ReadTexture(color);
        Pixels glowing = ReadTexture(glow);
        for (int y = 0; y < size; ++y) {
            // Copies row y of the lit image into tile i at byte offset (y * sheet.width + i *
            // size) * 4; for example size 96, i 2, y 0 gives byte 768.
            std::copy_n(lit.At(0, y), size * 4, &sheet.rgba[(y * sheet.width + i * size) * 4]);
        }
        // x 48, y 32 is the centre column a third of the way along one axis; whichever way rows
        // run, the triangle covers it, since at NDC y ±0.32 it spans at least x -0.25 to 0.25.
        const int x = size / 2, y = size / 3;
        const unsigned char* c = lit.At(x, y);
        const unsigned char* g = glowing.At(x, y);
        if (name == "Black") {
            // Black writes nothing into either target, yet its alpha stays 255.
            EXPECT_EQ(lit.Brightness(x, y) + glowing.Brightness(x, y), 0);
            EXPECT_EQ(c[3], 255);
        } else if (name == "ShadowMap") {
            // The triangle lies in the plane z = -0.375x, so at the centre column z is about 0,
            // which is window depth 0.5, stored as about 128.
            EXPECT_NEAR(c[0], 128, 3) << "window depth of z = 0";
            EXPECT_EQ(glowing.Brightness(x, y), 0);
        } else {
            // Every other routine must light the point brightly, keep the cyan tint with blue
            // above red, and stay opaque.
            EXPECT_GT(lit.Brightness(x, y), 150) << name;
            EXPECT_GT(c[2], c[0]) << name << ": cyan";
            EXPECT_EQ(c[3], 255) << name;
            for (int channel = 0; channel < 3; ++channel) {
                // A saturated colour channel no longer shows what the glow got.
                if (c[channel] < 250) {
                    // u_glowMultiplier is 0.5, so each unsaturated channel's glow is half its
                    // colour; for example, colour 200 should give a glow of 100 ± 1.5.
                    EXPECT_NEAR(g[channel], c[channel] / 2.0, 1.5) << name << ": glow at half";
                }
            }
        }
    }
    Framebuffer::Unbind();
    // The sheet is saved only once every case has drawn its tile.
    SavePng(sheet, "drawing_routines.png");
}

}  // namespace
