/*
 * Builds, fills and deletes the GL buffers that the mesh classes share, and issues their indexed
 * draws. Triangles share no vertices: triangle t owns vertices 3t, 3t+1 and 3t+2. So the fill
 * index buffer is simply 0, 1, 2, … and the edge buffer lists each triangle's three edges as line
 * pairs. A file-level polygon mode decides at draw time which of the two index buffers
 * DrawTriangles reads, so a mesh needs both. The creators leave their target unbound, while
 * UploadDynamic and SkinnedVertexAttributes leave GL_ARRAY_BUFFER bound for the attribute pointers
 * that follow.
 */
#include "gpu/meshbuffers.h"

#include <GL/glew.h>

#include <cstdint>

#include "content/animation.h"
#include "content/skinnedmeshdata.h"

namespace MeshBuffers {

int TrianglesCount(int verticesCount) {
    // A partial triangle is dropped: 10 vertices give 3 triangles. Zero or negative counts give 0.
    int trianglesCount = verticesCount > 0 ? verticesCount / 3 : 0;
    ASSERT(trianglesCount <= kMaxTriangles);
    return trianglesCount;
}

unsigned CreateStaticBuffer(const void* data, size_t bytes) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

namespace {

// Shared by every mesh. SetPolygonMode writes it, and DrawTriangles reads it on each call.
GLenum g_polygonMode = GL_FILL;

// Both index creators go through here. With 0 triangles the vector is empty and the buffer gets
// zero bytes.
unsigned CreateElementBuffer(const std::vector<uint16_t>& indices) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return buffer;
}

}  // namespace

unsigned CreateIndexBuffer(int trianglesCount) {
    std::vector<uint16_t> indices(static_cast<size_t>(trianglesCount) * 3);
    // The index equals the vertex number, which matches the unshared layout. The uint16_t cast is
    // why TrianglesCount caps the count at kMaxTriangles.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint16_t>(i);
    return CreateElementBuffer(indices);
}

unsigned CreateEdgeIndexBuffer(int trianglesCount) {
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(trianglesCount) * 6);
    for (int t = 0; t < trianglesCount; ++t) {
        // For triangle 2: a=6, b=7, c=8, which gives 6,7, 7,8, 8,6.
        const uint16_t a = static_cast<uint16_t>(3 * t);
        const uint16_t b = static_cast<uint16_t>(a + 1);
        const uint16_t c = static_cast<uint16_t>(a + 2);
        for (uint16_t i : {a, b, b, c, c, a}) indices.push_back(i);
    }
    return CreateElementBuffer(indices);
}

void SetPolygonMode(unsigned mode) {
    ASSERT(mode == GL_FILL || mode == GL_LINE);
    g_polygonMode = mode;
}

unsigned GetPolygonMode() { return g_polygonMode; }

unsigned CreateDynamicBuffer(size_t bytes) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // A null data pointer only reserves storage. UploadDynamic later supplies the contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

void UploadDynamic(unsigned buffer, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // glBufferData respecifies the whole store on each upload. The buffer is left bound so that
    // the FloatAttribute calls that follow read from it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
}

void FloatAttribute(int location, int components, int stride, size_t offset) {
    // While a GL_ARRAY_BUFFER is bound, the pointer argument is read as a byte offset into it,
    // hence the cast.
    glVertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

void DrawTriangles(unsigned indexBuffer, unsigned edgeIndexBuffer, int trianglesCount) {
    if (g_polygonMode == GL_LINE) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edgeIndexBuffer);
        // Line mode draws 6 indices per triangle and fill mode draws 3. For 100 triangles that is
        // 600 versus 300.
        glDrawElements(GL_LINES, 6 * trianglesCount, GL_UNSIGNED_SHORT, nullptr);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glDrawElements(GL_TRIANGLES, 3 * trianglesCount, GL_UNSIGNED_SHORT, nullptr);
    }
    // Both targets end unbound, so the next mesh must bind its own buffers before drawing.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

unsigned CreateSkinnedVertexBuffer(const SkinnedMeshData& data, int trianglesCount) {
    // For 10 triangles: 30 vertices × sizeof(SkinnedVertex) bytes, read from the start of
    // data.GetVertices().
    return CreateStaticBuffer(data.GetVertices(),
                              3 * static_cast<size_t>(trianglesCount) * sizeof(SkinnedVertex));
}

void SkinnedVertexAttributes(unsigned vertexBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    FloatAttribute(0, 3, sizeof(SkinnedVertex), offsetof(SkinnedVertex, position));
    // The integer variant keeps the bone indices as integers instead of converting them to floats.
    glVertexAttribIPointer(1, 4, GL_UNSIGNED_BYTE, sizeof(SkinnedVertex),
                           reinterpret_cast<const void*>(offsetof(SkinnedVertex, bones)));
    FloatAttribute(2, 4, sizeof(SkinnedVertex), offsetof(SkinnedVertex, weights));
}

void BindBones(const SkinnedMeshData& data, Animation* animation,
               std::vector<sm::Mat4>* boneMatrices) {
    ASSERT(static_cast<int>(boneMatrices->size()) == data.GetBonesCount());
    for (int i = 0; i < data.GetBonesCount(); ++i) {
        Animation* anim = animation ? animation->FindNode(data.GetBoneId(i)) : nullptr;
        ASSERT(anim != NULL);
        // Each node stores a pointer into the vector. Resizing the vector after this call leaves
        // those pointers dangling.
        anim->SetTarget(&(*boneMatrices)[i], nullptr);
    }
}

void DeleteBuffer(unsigned* buffer) {
    // Zeroing the name makes a second call do nothing.
    if (*buffer != 0) glDeleteBuffers(1, buffer);
    *buffer = 0;
}

}  // namespace MeshBuffers
