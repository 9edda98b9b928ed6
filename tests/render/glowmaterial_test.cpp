// The glow materials on a real GL context (virtual display, Mesa): the render state and the
// attribute arrays each class leaves behind, the uniforms it sets, and the 41-bone limit.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/animation.h"
#include "content/animationdata.h"
#include "content/model.h"
#include "content/skinnedmeshdata.h"
#include "gpu/meshbuffers.h"
#include "gpu/shader.h"
#include "gpu/skinnedmesh.h"
#include "gpu/skinnedribbonmesh.h"
#include "gpu/statictriangledmesh.h"
#include "math/mathtest.h"
#include "render/baseglowtransparencyspecullar.h"
#include "render/drawingroutines.h"
#include "render/skinnedglowtransparencyspecullar.h"
#include "support/fatalcapture.h"
#include "support/glcontext.h"
#include "support/glframe.h"
#include "support/tempdir.h"

namespace {

using sm::Mat4;
using sm::Vec3;

std::string Effect(const std::string& name) {
    return std::string(PINDLE_CONTENT_SOURCE_DIR) + "/effects/" + name;
}

// Pairs the vertex program NAME.vpr with the fragment program NAME.fpr from the effects folder;
// the caller owns the returned Shader through the unique_ptr.
std::unique_ptr<Shader> LoadEffect(const std::string& name) {
    return std::unique_ptr<Shader>(
        Shader::LoadShader(Effect(name + ".vpr"), Effect(name + ".fpr")));
}

// A skinned mesh data of one triangle whose vertices use bone 0, with one bone per id.
std::unique_ptr<SkinnedMeshData> Bones(int count) {
    // Ids run from 100 to 100 + count - 1, so bone index i has id 100 + i, the same id that
    // Skeleton gives node i.
    std::vector<int32_t> ids;
    for (int i = 0; i < count; ++i) ids.push_back(100 + i);
    std::vector<SkinnedVertex> vertices(3);
    for (int v = 0; v < 3; ++v) {
        // The three vertices lie at (0,0,0), (1,0,0) and (0,1,0).
        vertices[v].position = Vec3(float(v == 1), float(v == 2), 0.0f);
        // All four influence slots name bone 0, and only slot 0 has any weight, so the triangle
        // follows bone 0 alone whatever the bone count.
        vertices[v].bones[0] = vertices[v].bones[1] = vertices[v].bones[2] = vertices[v].bones[3] =
            0;
        vertices[v].weights[0] = 1.0f;
        vertices[v].weights[1] = vertices[v].weights[2] = vertices[v].weights[3] = 0.0f;
    }
    return std::make_unique<SkinnedMeshData>(1, "guy", "", Mat4(), std::move(ids),
                                             std::move(vertices), PropertyMap());
}

// An animation with a node for each bone of Bones(count), node i at (i, 2i, 3i).
std::unique_ptr<AnimationData> Skeleton(int count) {
    // The root gets no id; only its children carry the ids that the mesh's bones look up.
    auto root = std::make_unique<AnimationData>();
    for (int i = 0; i < count; ++i) {
        auto node = std::make_unique<AnimationData>();
        // For example, i = 17 gives id 117 at (17, 34, 51), the translation that the 41-bone test
        // expects for u_boneTransform[17].
        node->SetId(100 + i);
        node->SetPosition(Vec3(float(i), 2.0f * i, 3.0f * i));
        root->AddChild(std::move(node));
    }
    return root;
}

std::set<int> EnabledArrays() {
    std::set<int> enabled;
    // Locations 0 to 8 cover the nine arrays enabled by the skinned ribbon case, the widest case;
    // higher locations are never checked.
    for (int location = 0; location <= 8; ++location) {
        GLint on = 0;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        if (on) enabled.insert(location);
    }
    return enabled;
}

// Sets all nine locations the same way, so each case starts from a known all-off or all-on state.
void SetArrays(bool on) {
    for (GLuint location = 0; location <= 8; ++location) {
        if (on)
            glEnableVertexAttribArray(location);
        else
            glDisableVertexAttribArray(location);
    }
}

// The opposite of what a glow material wants.
void SetContraryState() {
    // Each setting here is the opposite of what ExpectGlowState checks, so a pass shows that
    // ApplyRenderState set the state rather than found it already in place.
    MeshBuffers::SetPolygonMode(GL_LINE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_TRUE);
}

void ExpectGlowState(GLint polygonMode) {
    // The polygon mode is read back through MeshBuffers, the same place SetContraryState wrote it,
    // not queried from GL.
    EXPECT_EQ(MeshBuffers::GetPolygonMode(), static_cast<unsigned>(polygonMode));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint value = 0;
    for (GLenum source : {GL_BLEND_SRC_RGB, GL_BLEND_SRC_ALPHA}) {
        glGetIntegerv(source, &value);
        EXPECT_EQ(value, GL_SRC_ALPHA);
    }
    for (GLenum destination : {GL_BLEND_DST_RGB, GL_BLEND_DST_ALPHA}) {
        glGetIntegerv(destination, &value);
        EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The mask starts all false, and depthMask below starts true, so a query that writes nothing
    // fails the check instead of passing by default.
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_FALSE(depthMask);
}

TEST(GlowMaterial, RenderStateAndArraysPerMeshKind) {
    GlTestContext gl;
    const std::unique_ptr<Shader> programOwner = LoadEffect("Skinned");
    Shader* program = programOwner.get();
    std::unique_ptr<SkinnedMeshData> data = Bones(2);
    SkinnedMesh skinned;
    skinned.Create(*data);
    SkinnedRibbonMesh ribbon;
    ribbon.Create(*data);

    BaseGlowTransparencySpecullar base(program);
    GlowTransparencySpecullar glow(program);
    StaticGlowTransparencySpecullar still(program);
    SkinnedGlowTransparencySpecullar skinnedGlow(program, &skinned);
    SkinnedGlowTransparencySpecullar ribbonGlow(program, &ribbon);
    struct Case {
        const char* name;
        BaseGlowTransparencySpecullar* material;
        std::set<int> enabled;   // switched on
        std::set<int> disabled;  // switched off; the rest stay as they were
    };
    const Case cases[] = {
        {"base", &base, {}, {}},
        {"triangles", &glow, {0, 1, 2, 3, 4, 5, 6}, {}},
        {"static", &still, {0, 1, 2}, {3, 4, 5, 6}},
        {"skinned", &skinnedGlow, {0, 1, 2, 3, 4}, {5, 6}},
        {"skinned ribbon", &ribbonGlow, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every glow material, including the bare base class, reports itself transparent.
        EXPECT_TRUE(c.material->IsTransparent());
        // Running once with all arrays off and once with all on tells apart the arrays a material
        // enables, the ones it disables, and the ones it leaves alone.
        for (bool before : {false, true}) {
            SCOPED_TRACE(before ? "all arrays on before" : "all arrays off before");
            SetArrays(before);
            SetContraryState();
            c.material->SetSolid(true);
            c.material->ApplyRenderState();
            ExpectGlowState(GL_FILL);
            std::set<int> expected;
            // A location is expected on if the material enables it, or if it was on before and the
            // material does not disable it; for "static" with arrays on before, that gives {0, 1,
            // 2, 7, 8}.
            for (int location = 0; location <= 8; ++location) {
                if (c.enabled.count(location) || (before && !c.disabled.count(location)))
                    expected.insert(location);
            }
            EXPECT_EQ(EnabledArrays(), expected);

            // Clearing solid switches only the polygon mode to GL_LINE; the rest of the glow state
            // must stay the same, and the arrays are not checked again.
            c.material->SetSolid(false);
            c.material->ApplyRenderState();
            ExpectGlowState(GL_LINE);
        }
    }
    // All arrays are switched off before the final error check, so the context is not left with
    // every attribute array enabled.
    SetArrays(false);
    ExpectNoGlError("render states");
}

TEST(GlowMaterial, DrawingLeavesBlendingOnAndDepthWritesOff) {
    GlTestContext gl;
    TestFramebuffer frame(32, 32);
    frame.BindAndClear();
    const std::unique_ptr<Shader> programOwner = LoadEffect("StaticSpecularBlur");
    Shader* program = programOwner.get();
    // Three vertices of three floats each give 36 bytes, copied as raw bytes into the mesh part's
    // buffer.
    std::vector<float> floats = {-1, -1, 0, 1, -1, 0, 0, 1, 0};
    std::vector<unsigned char> bytes(floats.size() * 4);
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    MeshPart part(0, 3, std::move(bytes), "");
    StaticTriangledMesh mesh;
    mesh.Create(part);
    // With an identity view-projection, the vertices are drawn at their clip-space positions.
    DrawingRoutines::SetViewProjMatrix(Mat4());
    StaticGlowTransparencySpecullar material(program);
    material.Apply();
    mesh.Draw();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_FALSE(depthMask);
    // The triangle covers half of the clip square, about 512 of the 1024 pixels, so more than 100
    // lit pixels shows the draw reached the frame under the glow state.
    EXPECT_GT(CountLitPixels(frame.Read(0)), 100);
    SetArrays(false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ExpectNoGlError("draw");
}

Mat4 UniformMatrix(GLuint program, const char* name) {
    Mat4 m;
    // A mat4 uniform fills all 16 floats of m.m.
    glGetUniformfv(program, glGetUniformLocation(program, name), m.m);
    return m;
}

float UniformFloat(GLuint program, const char* name) {
    // The value starts at -1, so a read that writes nothing fails every check made with it.
    float value = -1.0f;
    glGetUniformfv(program, glGetUniformLocation(program, name), &value);
    return value;
}

TEST(GlowMaterial, ShaderGetsTheFrameMatrixTimesTheWorldAndTheGlowMultiplier) {
    GlTestContext gl;
    const std::unique_ptr<Shader> programOwner = LoadEffect("SpecularBlur");
    Shader* program = programOwner.get();
    const GLuint id = program->GetProgramId();
    const Mat4 viewProj = Mat4::Perspective(1.0f, 1.5f, 0.5f, 50.0f) * Mat4::Translation(0, 0, -5);
    DrawingRoutines::SetViewProjMatrix(viewProj);

    GlowTransparencySpecullar solid(program);
    GlowTransparencySpecullar wire(program);
    wire.SetSolid(false);
    wire.SetGlowMultiplier(2.5f);
    // ApplyShader makes the program current and uploads both the view-projection and the glow
    // multiplier, which the lines below read back from the program.
    solid.ApplyShader();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), id);
    // With no world matrix set, the frame matrix goes through unchanged, so the comparison uses a
    // tolerance of zero.
    EXPECT_TRUE(Mat4Near(UniformMatrix(id, "u_viewProjMatrix"), viewProj, 0.0f));
    EXPECT_EQ(UniformFloat(id, "u_glowMultiplier"), 1.0f);
    wire.ApplyShader();
    EXPECT_EQ(UniformFloat(id, "u_glowMultiplier"), 2.5f);
    // Both materials share one program, so each read reflects only the last ApplyShader call.
    EXPECT_EQ(solid.GetShader(), wire.GetShader());

    // The world matrix is read through its pointer at every draw.
    Mat4 world = Mat4::Translation(1, 2, 3);
    // Only the pointer is stored, so reassigning world at the next step changes the next upload
    // without calling SetWorldMatrix again.
    solid.SetWorldMatrix(&world);
    solid.ApplyShader();
    EXPECT_TRUE(Mat4Near(UniformMatrix(id, "u_viewProjMatrix"), viewProj * world, 1e-6f));
    world = Mat4::Rotation(0.7f, 0, 1, 0) * Mat4::Scale(2, 2, 2);
    solid.ApplyShader();
    EXPECT_TRUE(Mat4Near(UniformMatrix(id, "u_viewProjMatrix"), viewProj * world, 1e-6f));
    // Clearing the pointer falls back to the view-projection alone, again exactly.
    solid.SetWorldMatrix(nullptr);
    solid.ApplyShader();
    EXPECT_TRUE(Mat4Near(UniformMatrix(id, "u_viewProjMatrix"), viewProj, 0.0f));

    // A program without "u_glowMultiplier" or "u_boneTransform" is fine; without
    // "u_viewProjMatrix" it is fatal.
    TempDir dir;
    // The plain program declares u_viewProjMatrix but neither u_glowMultiplier nor
    // u_boneTransform.
    WriteFileBytes(dir.File("plain.vpr"),
                   "#version 330 core\nuniform mat4 u_viewProjMatrix;\n"
                   "void main() { gl_Position = u_viewProjMatrix * vec4(1.0); }\n");
    // The bare program declares no uniforms at all, so the required u_viewProjMatrix is missing.
    WriteFileBytes(dir.File("bare.vpr"),
                   "#version 330 core\nvoid main() { gl_Position = vec4(1.0); }\n");
    WriteFileBytes(dir.File("plain.fpr"),
                   "#version 330 core\nout vec4 o; void main() { o = vec4(1.0); }\n");
    const std::unique_ptr<Shader> plainOwner(
        Shader::LoadShader(dir.File("plain.vpr"), dir.File("plain.fpr")));
    Shader* plain = plainOwner.get();
    std::unique_ptr<SkinnedMeshData> data = Bones(3);
    SkinnedMesh mesh;
    mesh.Create(*data);
    SkinnedGlowTransparencySpecullar plainSkinned(plain, &mesh);
    // The skinned material is applied with the plain program, where the bone and multiplier
    // uniforms are absent; it must raise no GL error.
    plainSkinned.ApplyShader();
    ExpectNoGlError("program without the optional uniforms");

    const std::unique_ptr<Shader> bare(
        Shader::LoadShader(dir.File("bare.vpr"), dir.File("plain.fpr")));
    solid.SetShader(bare.get());
    // rfind with a start of 0 returns 0 only when the captured fatal message begins with the
    // expected prefix.
    EXPECT_EQ(CaptureFatal([&] {
                  solid.ApplyShader();
              }).rfind("Assertion failed: uniformParam != -1, file ", 0),
              0u);
}

TEST(SkinnedGlowMaterial, HoldsAtMost41Bones) {
    GlTestContext gl;
    DrawingRoutines::SetViewProjMatrix(Mat4());
    // The same checks run for the skinned program and the skinned ribbon program, each with its
    // own mesh type.
    for (const char* name : {"Skinned", "SkinnedRibbon"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Shader> programOwner = LoadEffect(name);
        Shader* program = programOwner.get();
        const GLuint id = program->GetProgramId();
        const bool ribbon = std::string(name) == "SkinnedRibbon";

        std::unique_ptr<SkinnedMeshData> data41 = Bones(41);
        std::unique_ptr<AnimationData> skeleton = Skeleton(41);
        // The animation walks the 41-node skeleton, and each mesh binds it under the name "walk".
        Animation walk(skeleton.get());
        SkinnedMesh mesh;
        SkinnedRibbonMesh ribbonMesh;
        std::unique_ptr<SkinnedGlowTransparencySpecullar> material;
        if (ribbon) {
            ribbonMesh.Create(*data41);
            ribbonMesh.BindAnimation("walk", &walk);
            material = std::make_unique<SkinnedGlowTransparencySpecullar>(program, &ribbonMesh);
        } else {
            mesh.Create(*data41);
            mesh.BindAnimation("walk", &walk);
            material = std::make_unique<SkinnedGlowTransparencySpecullar>(program, &mesh);
        }
        // Updating at time 0 with a root transform of Scale(0.5) should give bone i the matrix
        // Scale(0.5) * Translation(i, 2i, 3i); for bone 40 that is a translation of (40, 80, 120)
        // scaled by half.
        walk.Update(0.0f, Mat4::Scale(0.5f, 0.5f, 0.5f), 0.0f);
        material->ApplyShader();
        // These are the first, a middle and the last of the 41 bone slots, so the upload must fill
        // the whole array.
        for (int bone : {0, 17, 40}) {
            const std::string uniform = "u_boneTransform[" + std::to_string(bone) + "]";
            EXPECT_TRUE(Mat4Near(UniformMatrix(id, uniform.c_str()),
                                 Mat4::Scale(0.5f, 0.5f, 0.5f) *
                                     Mat4::Translation(float(bone), 2.0f * bone, 3.0f * bone),
                                 0.0f))
                << bone;
        }
        ExpectNoGlError("41 bones");

        // With 42 bones, one over the limit, no animation is bound; only the bone count is under
        // test.
        std::unique_ptr<SkinnedMeshData> data42 = Bones(42);
        SkinnedMesh mesh42;
        SkinnedRibbonMesh ribbon42;
        std::unique_ptr<SkinnedGlowTransparencySpecullar> material42;
        if (ribbon) {
            ribbon42.Create(*data42);
            material42 = std::make_unique<SkinnedGlowTransparencySpecullar>(program, &ribbon42);
        } else {
            mesh42.Create(*data42);
            material42 = std::make_unique<SkinnedGlowTransparencySpecullar>(program, &mesh42);
        }
        // The expected message names a different member for each mesh kind, so it also shows which
        // mesh the material holds.
        const std::string expected =
            ribbon ? "Assertion failed: m_meshRibbon->GetBonesCount() <= 41, file "
                   : "Assertion failed: m_mesh->GetBonesCount() <= 41, file ";
        EXPECT_EQ(CaptureFatal([&] { material42->ApplyShader(); }).rfind(expected, 0), 0u);
    }
}

}  // namespace
