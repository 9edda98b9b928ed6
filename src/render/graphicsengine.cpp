/*
 * Renders a frame in two phases. First the sorted renderables go into an off-screen target with
 * two colour attachments: the scene and a glow source. Then the glow source is reduced to half
 * size, blurred in two separable passes and added onto the scene in the window. Initialize must
 * run once, after the content manager exists, before SetRenderables or Render. The half-size
 * framebuffer has one colour slot, which is re-pointed at a different texture for each pass.
 */
#include "render/graphicsengine.h"

#include <GL/glew.h>

#include <algorithm>

#include "base/assert.h"
#include "content/material.h"
#include "gpu/contentmanager.h"
#include "gpu/meshbuffers.h"
#include "gpu/shader.h"
#include "gpu/texture.h"
#include "render/framebuffer.h"
#include "render/glcheck.h"
#include "render/passtimer.h"
#include "render/quad.h"
#include "render/renderable.h"

namespace {

// The highest attribute location any mesh kind feeds; the quad passes switch off every array
// up to it, so no array left enabled by a mesh is read past its buffer's end.
constexpr GLuint kLastMeshAttribute = 8;

// Clamped at the edges, so samples taken past the border repeat the edge texel instead of
// wrapping. Filtering is linear both ways.
std::unique_ptr<Texture> RenderTarget(int width, int height) {
    return std::make_unique<Texture>(width, height, 32, nullptr, GL_CLAMP_TO_EDGE, GL_LINEAR,
                                     GL_LINEAR, false);
}

bool ByOrder(const Renderable* a, const Renderable* b) { return a->GetOrder() < b->GetOrder(); }

}  // namespace

GraphicsEngine::GraphicsEngine(int width, int height) : m_width(width), m_height(height) {}

GraphicsEngine::~GraphicsEngine() = default;

void GraphicsEngine::Initialize() {
    // Integer halves: a 1366 by 767 window gives a 683 by 383 glow chain, with the odd row
    // dropped.
    const int halfWidth = m_width / 2;
    const int halfHeight = m_height / 2;

    m_sceneTexture = RenderTarget(m_width, m_height);
    m_glowTexture = RenderTarget(m_width, m_height);
    m_glowHalfTexture = RenderTarget(halfWidth, halfHeight);
    m_glowBlurHTexture = RenderTarget(halfWidth, halfHeight);
    m_glowBlurTexture = RenderTarget(halfWidth, halfHeight);

    m_sceneFramebuffer = std::make_unique<Framebuffer>();
    m_sceneFramebuffer->Setup(m_width, m_height, 32);
    // Bound before the attach calls because they act on the bound framebuffer. It is still bound
    // when Initialize returns.
    m_sceneFramebuffer->Bind();
    m_sceneFramebuffer->AttachColorTexture(m_sceneTexture->GetId(), 0);
    m_sceneFramebuffer->AttachColorTexture(m_glowTexture->GetId(), 1);
    m_sceneFramebuffer->CheckStatus();

    m_halfFramebuffer = std::make_unique<Framebuffer>();
    // No colour texture yet: each pass in Render attaches its own target to slot 0.
    m_halfFramebuffer->Setup(halfWidth, halfHeight, 32);

    m_quad = std::make_unique<Quad>();
    m_quad->Create();

    ASSERT(g_contentManager != NULL);
    struct Program {
        const char* name;
        Shader** member;
        const char* assertion;
    };
    const Program programs[] = {
        {"Downsample", &m_downsampleShader, "m_downsampleShader != NULL"},
        {"Blit", &m_blitShader, "m_blitShader != NULL"},
        {"BlitOpacity", &m_blitOpacityShader, "m_blitOpacityShader != NULL"},
        {"HoriBlur", &m_horiBlurShader, "m_horiBlurShader != NULL"},
        {"VertBlur", &m_vertBlurShader, "m_vertBlurShader != NULL"},
        {"Add", &m_addShader, "m_addShader != NULL"},
    };
    for (const Program& program : programs) {
        *program.member = g_contentManager->GetShader(program.name);
        if (*program.member == nullptr) {
            ReportAssertionFailure(program.assertion, __FILE__, __LINE__);
        }
    }
}

void GraphicsEngine::SetRenderables(const std::vector<Renderable*>& list) {
    m_opaqueRenderables.clear();
    m_transparentRenderables.clear();
    for (Renderable* renderable : list) {
        ASSERT(renderable != NULL);
        Material* material = renderable->GetMaterial();
        ASSERT(material != NULL);
        // Transparency is decided here, once. A material whose transparency changes later stays in
        // its old list until the next SetRenderables.
        if (material->IsTransparent()) {
            m_transparentRenderables.push_back(renderable);
        } else {
            m_opaqueRenderables.push_back(renderable);
        }
    }
    // Stable, so that renderables with equal keys draw the same way in every run.
    std::stable_sort(m_opaqueRenderables.begin(), m_opaqueRenderables.end(), ByOrder);
    std::stable_sort(m_transparentRenderables.begin(), m_transparentRenderables.end(), ByOrder);
}

void GraphicsEngine::Render() {
    PassTimer::Begin();
    // 1. The scene pass writes the scene image and the glow source at once, alpha included.
    m_sceneFramebuffer->Bind();
    glViewport(0, 0, m_width, m_height);
    const GLenum drawBuffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // Both attachments receive fragment outputs: the scene goes to slot 0 and the glow source to
    // slot 1.
    glDrawBuffers(2, drawBuffers);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Stands only until a material sets its own.
    MeshBuffers::SetPolygonMode(GL_LINE);
    glEnable(GL_DEPTH_TEST);

    // 2. Opaque renderables, then transparent ones, each in ascending order key.
    for (const std::vector<Renderable*>* list : {&m_opaqueRenderables, &m_transparentRenderables}) {
        for (Renderable* renderable : *list) {
            if (!renderable->IsVisible()) continue;
            // The material goes first because it sets the render state, program and attribute
            // arrays that the draw then uses.
            renderable->GetMaterial()->Apply();
            renderable->Draw();
            if (GlCheck::Enabled())
                GlCheck::After("the scene pass, material " + renderable->GetMaterial()->GetName());
        }
    }

    // 3. The default framebuffer between the passes.
    Framebuffer::Unbind();
    // Scene time covers the clear and every draw. Glow time starts here and runs to the end of the
    // frame.
    PassTimer::End(&FramePassTimes::scene);
    PassTimer::Begin();

    // 4. The glow source at half size.
    m_halfFramebuffer->Bind();
    // Re-pointed every frame, since Blur leaves slot 0 on the fully blurred texture.
    m_halfFramebuffer->AttachColorTexture(m_glowHalfTexture->GetId(), 0);
    const GLenum halfDrawBuffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &halfDrawBuffer);
    Downsample(m_glowTexture.get());

    // 5. Blurred horizontally, then vertically, still at half size.
    Blur(m_glowHalfTexture.get());

    // 6. and 7. The composite into the window; blending is still off from the downsample.
    Framebuffer::Unbind();
    // Back to full window size after the half-size passes. Alpha stays masked, so the window's
    // alpha is left as it was.
    SetPostProcessState(m_width, m_height);
    m_addShader->Use();
    m_addShader->SetTexture("u_tex1", 0, m_sceneTexture->GetId());
    m_addShader->SetTexture("u_tex2", 1, m_glowBlurTexture->GetId());
    DrawQuad();
    PassTimer::End(&FramePassTimes::glow);
    GlCheck::After("the glow passes");
}

void GraphicsEngine::Downsample(const Texture* source) {
    // The viewport is half size while the source is read at full size. The texel size is the
    // source's, for example 1/1366 across for a 1366-wide window.
    SetPostProcessState(m_width / 2, m_height / 2);
    glDisable(GL_BLEND);
    m_downsampleShader->Use();
    m_downsampleShader->SetTexture("u_tex", 0, source->GetId());
    m_downsampleShader->SetVec2("u_texelSize", 1.0f / static_cast<float>(m_width),
                                1.0f / static_cast<float>(m_height));
    // The quad covers every pixel, so the half target needs no clear.
    DrawQuad();
}

void GraphicsEngine::Blur(const Texture* source) {
    m_halfFramebuffer->AttachColorTexture(m_glowBlurHTexture->GetId(), 0);
    SetPostProcessState(m_width / 2, m_height / 2);
    m_horiBlurShader->Use();
    m_horiBlurShader->SetTexture("u_tex", 0, source->GetId());
    m_horiBlurShader->SetFloat("u_texelSize", 1.0f / static_cast<float>(source->GetWidth()));
    DrawQuad();

    m_halfFramebuffer->AttachColorTexture(m_glowBlurTexture->GetId(), 0);
    m_vertBlurShader->Use();
    m_vertBlurShader->SetTexture("u_tex", 0, m_glowBlurHTexture->GetId());
    // The vertical pass reads the horizontal result, which is the same size as source, so source's
    // height gives its texel size.
    m_vertBlurShader->SetFloat("u_texelSize", 1.0f / static_cast<float>(source->GetHeight()));
    DrawQuad();
}

// Draws over whatever framebuffer is bound, at full window size, blending by source alpha. Unlike
// the post-processing state, it writes alpha and turns blending on.
void GraphicsEngine::BlitOpacity(const Texture* texture, float opacity) {
    ASSERT(texture != NULL);
    glViewport(0, 0, m_width, m_height);
    MeshBuffers::SetPolygonMode(GL_FILL);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_blitOpacityShader->Use();
    m_blitOpacityShader->SetTexture("u_tex", 0, texture->GetId());
    m_blitOpacityShader->SetFloat("u_opacity", opacity);
    DrawQuad();
}

void GraphicsEngine::SetPostProcessState(int width, int height) {
    glViewport(0, 0, width, height);
    MeshBuffers::SetPolygonMode(GL_FILL);
    glDepthMask(GL_FALSE);
    // Alpha is masked off, so none of these passes write alpha into their targets.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDisable(GL_DEPTH_TEST);
}

void GraphicsEngine::DrawQuad() {
    glEnableVertexAttribArray(0);
    // Afterwards arrays 0 to 8 are all off, so the next material has to enable the arrays it
    // needs.
    for (GLuint index = 1; index <= kLastMeshAttribute; ++index) glDisableVertexAttribArray(index);
    m_quad->Draw();
    glDisableVertexAttribArray(0);
}
