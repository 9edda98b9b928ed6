/*
 * Gives each triangle of one mesh part its own flight and, every frame, sets that triangle's GPU
 * transform from it. Init builds the UniqueTriangledMesh and fills m_triangles in index order, so
 * the triangle at index i in m_triangles is triangle i of the mesh. Update evaluates each
 * triangle's curves at a time, writes one transform, then lets the modificator and
 * OnTriangleUpdated act on the triangle just placed. Advance replays only the modificator. Init
 * must run before Update, Advance, SetTriangleGlowPower or GetMesh use.
 */
#include "objects/trianglesribbon.h"

#include <cstddef>

#include "base/assert.h"
#include "content/model.h"
#include "gpu/uniquetriangledmesh.h"
#include "math/mat4.h"
#include "math/random.h"
#include "math/scalar.h"
#include "scene/ribboncurvebuilder.h"

namespace {

// Not pi: the spin's period along the path is this constant's, as the show has always had it.
constexpr float kHalfTurn = 3.1415f;

}  // namespace

TrianglesRibbon::TrianglesRibbon() = default;

TrianglesRibbon::~TrianglesRibbon() = default;

void TrianglesRibbon::Init(IRibbonCurveBuilder* ribbinCurveBuilder, const MeshPart& meshPart,
                           const PathData* path, int halfKeys, float spread, float triangleScale,
                           float delay) {
    ASSERT(ribbinCurveBuilder != NULL);
    ASSERT(path != NULL);
    m_triangleScale = triangleScale;
    m_mesh = std::make_unique<UniqueTriangledMesh>();
    m_mesh->Create(meshPart);
    m_trianglesCount = m_mesh->GetTrianglesCount();
    m_triangles.clear();
    // clear then resize gives every slot freshly default-made values rather than any left from an
    // earlier call.
    m_triangles.resize(static_cast<size_t>(m_trianglesCount));
    for (int i = 0; i < m_trianglesCount; ++i) {
        RibbonTriangle& triangle = m_triangles[static_cast<size_t>(i)];
        const sm::Vec3 normal =
            m_mesh->GetTriangleFrame(i).TransformPoint(sm::Vec3(0.0f, 0.0f, 1.0f)).GetNormalized();
        const sm::Vec3& centre = m_mesh->GetTriangleCenter(i);
        triangle.m_path =
            ribbinCurveBuilder->BuildPath(centre, normal, *path, halfKeys, spread, delay);
        triangle.m_scale = ribbinCurveBuilder->BuildScale(*triangle.m_path, triangleScale);
        triangle.m_spinAxis = sm::RandomUnitVector();
        triangle.m_spin = 0.0f;
        triangle.m_spinSpeed = sm::RandomRange(1.0f, 10.0f);
    }
}

void TrianglesRibbon::Update(float time, float /*dt*/) {
    for (int i = 0; i < m_trianglesCount; ++i) {
        RibbonTriangle& triangle = m_triangles[static_cast<size_t>(i)];
        const sm::Vec3 position = triangle.m_path->Evaluate(time);
        const float s = triangle.m_scale->Evaluate(time);

        const float start = triangle.m_path->GetStartTime();
        const float length = triangle.m_path->GetEndTime() - start;
        // A path whose keys share one time has no position along it: no spin rather than NaN.
        const float u = length > 0.0f ? (time - start) / length : 0.0f;
        // The spin factor runs 0 to about 1 and back. At u = 0, cos is 1, giving 0. At u = 0.5,
        // cos(3.1415) is about −1, giving about 1. At u = 1 it is about 0 again. It is then scaled
        // by the speed of 1 to 10.
        triangle.m_spin = (sm::Cos(u * kHalfTurn * 2.0f) - 1.0f) * -0.5f;
        triangle.m_spin = triangle.m_spin * triangle.m_spinSpeed;

        // Translation(p) · frame is the frame with p as its translation (the frame has none);
        // Rotation · Scale is the rotation with its three axes scaled.
        sm::Mat4 placed = m_mesh->GetTriangleFrame(i);
        // Elements 12, 13 and 14 hold the translation, so writing them here is the Translation(p)
        // · frame product.
        placed[12] = position.x;
        placed[13] = position.y;
        placed[14] = position.z;
        // At s = 1 the angle is 0, so a triangle at full size is not turned.
        sm::Mat4 turned = sm::Mat4::Rotation((1.0f - s) * triangle.m_spin, triangle.m_spinAxis);
        // The first twelve elements are the three axis columns, so scaling them all is the product
        // with Scale(s).
        for (int k = 0; k < 12; ++k) turned[k] *= s;
        m_mesh->SetTriangleTransform(i, placed * turned);

        // The modificator sees the triangle already placed, and the subclass hook runs after it.
        if (m_modificator) m_modificator->Modify(time, this, i);
        OnTriangleUpdated(time, i);
    }
}

void TrianglesRibbon::Advance(float time, float /*dt*/) {
    if (!m_modificator) return;
    for (int i = 0; i < m_trianglesCount; ++i) m_modificator->Modify(time, this, i);
}

void TrianglesRibbon::OnTriangleUpdated(float /*time*/, int /*index*/) {}

RibbonTriangle& TrianglesRibbon::GetTriangle(int index) {
    ASSERT(index >= 0 && index < m_trianglesCount);
    return m_triangles[static_cast<size_t>(index)];
}

const RibbonTriangle& TrianglesRibbon::GetRibbonTriangle(int index) const {
    ASSERT(index >= 0 && index < m_trianglesCount);
    return m_triangles[static_cast<size_t>(index)];
}

void TrianglesRibbon::SetTriangleGlowPower(int index, float power) {
    ASSERT(m_mesh != NULL);
    // Asserts that Init has built the mesh.
    m_mesh->SetTriangleGlowPower(index, power);
}
