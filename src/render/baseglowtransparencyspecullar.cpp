/*
 * Render state and program set-up for a blended material that draws a glow term. The base class
 * sets the GL switches and the shared uniforms. Each subclass adds which vertex attribute arrays
 * are on: locations 0 to 6 for one, 0 to 2 for the static one. ApplyShader reads the frame's
 * matrix from DrawingRoutines, so that matrix must be set before a material is applied.
 */
#include "render/baseglowtransparencyspecullar.h"

#include <GL/glew.h>

#include "gpu/meshbuffers.h"
#include "gpu/shader.h"
#include "render/drawingroutines.h"

BaseGlowTransparencySpecullar::BaseGlowTransparencySpecullar(Shader* shader)
    : m_shader(shader), m_polygonMode(GL_FILL) {}

bool BaseGlowTransparencySpecullar::IsTransparent() const { return true; }

void BaseGlowTransparencySpecullar::SetSolid(bool solid) {
    m_polygonMode = solid ? GL_FILL : GL_LINE;
}

void BaseGlowTransparencySpecullar::ApplyRenderState() {
    MeshBuffers::SetPolygonMode(m_polygonMode);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Depth is tested but not written, so a transparent surface drawn earlier never rejects one
    // drawn behind it later.
    glDepthMask(GL_FALSE);
}

void BaseGlowTransparencySpecullar::ApplyShader() {
    m_shader->Use();
    const sm::Mat4& viewProj = DrawingRoutines::GetViewProjMatrix();
    // With a world matrix set, it is folded in, so the shader gets viewProj * world under the same
    // uniform name.
    if (m_worldMatrix)
        m_shader->SetMatrix4("u_viewProjMatrix", viewProj * *m_worldMatrix);
    else
        m_shader->SetMatrix4("u_viewProjMatrix", viewProj);
    m_shader->SetFloat("u_glowMultiplier", m_glowMultiplier);
}

void GlowTransparencySpecullar::ApplyRenderState() {
    BaseGlowTransparencySpecullar::ApplyRenderState();
    for (GLuint location = 0; location <= 6; ++location) glEnableVertexAttribArray(location);
}

void StaticGlowTransparencySpecullar::ApplyRenderState() {
    BaseGlowTransparencySpecullar::ApplyRenderState();
    for (GLuint location = 0; location <= 2; ++location) glEnableVertexAttribArray(location);
    for (GLuint location = 3; location <= 6; ++location) glDisableVertexAttribArray(location);
}
