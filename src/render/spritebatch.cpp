/*
 * Draws screen-space textured rectangles as four-vertex triangle strips from one 16-float buffer.
 * The first half holds positions, rewritten by every DrawSprite. The second half holds texture
 * coordinates, uploaded once by the constructor. The blend factors Begin sets are not restored.
 */
#include "render/spritebatch.h"

#include <GL/glew.h>

#include <cstddef>

#include "base/assert.h"
#include "gpu/shader.h"
#include "gpu/texture.h"

namespace {

// Texture coordinates in corner order: top left, bottom left, top right, bottom right.
const GLfloat kCoords[8] = {0, 1, 0, 0, 1, 1, 1, 0};

}  // namespace

SpriteBatch::SpriteBatch(Shader* shader, const sm::Mat4& projection)
    : m_shader(shader), m_projection(projection) {
    ASSERT(m_shader != NULL);
    m_shader->BindAttribLocation(0, "a_position");
    m_shader->BindAttribLocation(1, "a_coords");
    m_shader->Link();
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Allocated empty at 16 floats; the second half is filled right away and never written again.
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(GLfloat), nullptr, GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 8 * sizeof(GLfloat), sizeof(kCoords), kCoords);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

SpriteBatch::~SpriteBatch() { glDeleteBuffers(1, &m_vertexBuffer); }

void SpriteBatch::Begin() {
    m_shader->Use();
    m_shader->SetMatrix4("u_mvp", m_projection);
    m_shader->SetVec4("u_color", 1, 1, 1, 1);
    // Recorded before anything changes, so End can put exactly these two switches back.
    m_depthTestWasOn = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    m_blendWasOn = glIsEnabled(GL_BLEND) == GL_TRUE;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (m_depthTestWasOn) glDisable(GL_DEPTH_TEST);
    if (!m_blendWasOn) glEnable(GL_BLEND);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // Arrays 2 to 5 are switched off, so none left on by a mesh is read during the sprite draws.
    for (GLuint i = 2; i <= 5; ++i) glDisableVertexAttribArray(i);
}

void SpriteBatch::DrawSprite(const Texture* texture, int x, int y, int width, int height) {
    ASSERT(texture != nullptr);
    const GLfloat left = static_cast<GLfloat>(x);
    const GLfloat bottom = static_cast<GLfloat>(y);
    const GLfloat right = static_cast<GLfloat>(x + width);
    const GLfloat top = static_cast<GLfloat>(y + height);
    // For x 10, y 20, width 100 and height 50, the strip runs (10,70), (10,20), (110,70),
    // (110,20), matching kCoords corner for corner.
    const GLfloat corners[8] = {left, top, left, bottom, right, top, right, bottom};

    m_shader->SetTexture("u_tex", 0, texture->GetId());
    m_shader->SetVec4("u_color", 1, 1, 1, 1);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(corners), corners);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Texture coordinates are read from byte offset 32, the second half of the buffer.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0,
                          reinterpret_cast<const void*>(8 * sizeof(GLfloat)));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void SpriteBatch::End() {
    if (m_depthTestWasOn)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    if (m_blendWasOn)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
}
