/*
 * Turns one scene ribbon record into drawable parts. The constructor picks curve builders by which
 * of source and destination exist, gives each a TrianglesRibbon, makes still copies, and registers
 * solid and wire renderables in the eight Part slots shared by m_parts and m_materials. Update
 * runs each frame: it hides every renderable, then shows one group by comparing the time with
 * [m_startTime, m_endTime], and moves the flying triangles only inside that window. Advance and
 * Rewind leave placement to the next Update. Nothing is created after the constructor, so every
 * getter reflects what it built.
 */
#include "objects/ribbon.h"

#include <cstddef>

#include "base/assert.h"
#include "content/model.h"
#include "gpu/contentmanager.h"
#include "gpu/statictriangledmesh.h"
#include "gpu/uniquetriangledmesh.h"
#include "math/vec4.h"
#include "objects/trianglesribbon.h"
#include "render/baseglowtransparencyspecullar.h"
#include "render/renderable.h"
#include "scene/ribboncurvebuilder.h"
#include "scene/scenedata.h"
#include "scene/trianglemodificator.h"

namespace {

constexpr int kOrder = 1;

// Diffuse red, green and blue, with opacity as alpha.
sm::Vec4 Colour(const MaterialData& data) {
    return sm::Vec4(data.Diffuse.x, data.Diffuse.y, data.Diffuse.z, data.Opacity);
}

// The still copy of a mesh, or null when there is none to make (meshName null).
std::unique_ptr<StaticTriangledMesh> MakeStaticCopy(const Model& model, const std::string* meshName,
                                                    const MaterialData* materialData) {
    // A missing name is the only way to get no copy. Once a name is given, a missing material, a
    // material with neither pass, or an unknown mesh is fatal.
    if (!meshName) return nullptr;
    ASSERT(materialData != NULL);
    ASSERT(materialData->UseSolid || materialData->UseWire);
    Mesh* mesh = model.FindMesh(*meshName);
    ASSERT(mesh != NULL);
    auto copy = std::make_unique<StaticTriangledMesh>();
    // Only part 0 of the mesh is copied, as for the flying triangles.
    copy->Create(*mesh->GetPart(0));
    copy->SetAllTrianglesGlowPower(materialData->SolidGlowPower);
    copy->SetAllTrianglesColor(Colour(*materialData));
    return copy;
}

}  // namespace

Ribbon::Ribbon(const std::string& modelName, const RibbonData* ribbonData) {
    ASSERT(ribbonData != NULL);
    ASSERT(ribbonData->Path != NULL);
    // The path needs at least one key, because front() and back() are read just below.
    ASSERT(ribbonData->Path->Keys.size() > 0);
    const PathData& path = *ribbonData->Path;

    // Only a destination names the object, so a ribbon with a source alone keeps an empty name.
    if (ribbonData->Destination) SetName(ribbonData->Destination->MeshName);
    m_startTime = path.Keys.front().time;
    // Example: keys at 2 and 8 with a delay of 1 give the window [2, 9]. When destroying, the
    // whole end time is scaled, so that window becomes [2, 90] rather than lasting ten times as
    // long from the start.
    m_endTime = path.Keys.back().time + path.Delay;

    ASSERT(g_contentManager != NULL);
    Model* model = g_contentManager->GetModel(modelName);
    ASSERT(model != NULL);
    Shader* glowSpecullarShader = g_contentManager->GetShader("SpecularBlur");
    ASSERT(glowSpecullarShader != NULL);
    Shader* staticGlowSpecullarShader = g_contentManager->GetShader("StaticSpecularBlur");
    ASSERT(staticGlowSpecullarShader != NULL);

    // The builders are locals. Init calls them only while it runs, and the triangles keep the
    // paths and curves they returned, so nothing refers to the builders after the constructor.
    RibbonCurveDestroy destroy;
    RibbonCurveSource source;
    RibbonCurveDestination destination;
    RibbonCurveFullSource fullSource;
    RibbonCurveFullDestination fullDestination;
    IRibbonCurveBuilder* sourceBuilder = nullptr;
    IRibbonCurveBuilder* destinationBuilder = nullptr;
    // Destroy is tested first, so it wins over every other case. With neither source nor
    // destination, no branch matches and no flying ribbon is made.
    if (ribbonData->Source && ribbonData->Source->Destroy) {
        sourceBuilder = &destroy;
        m_endTime *= 10.0f;
    } else if (ribbonData->Source && !ribbonData->Destination) {
        sourceBuilder = &source;
    } else if (!ribbonData->Source && ribbonData->Destination) {
        destinationBuilder = &destination;
    } else if (ribbonData->Source && ribbonData->Destination) {
        sourceBuilder = &fullSource;
        destinationBuilder = &fullDestination;
    }

    // Integer halving: 5 keys give 2 and 1 key gives 0.
    const int halfKeys = static_cast<int>(path.Keys.size()) / 2;

    if (ribbonData->Source) {
        ASSERT(ribbonData->Source->Material != NULL);
        ASSERT(ribbonData->Source->Material->UseSolid || ribbonData->Source->Material->UseWire);
        const MaterialData& material = *ribbonData->Source->Material;
        m_sourceRibbon = std::make_unique<TrianglesRibbon>();
        Mesh* mesh = model->FindMesh(ribbonData->Source->MeshName);
        ASSERT(mesh != NULL);
        m_sourceRibbon->Init(sourceBuilder, *mesh->GetPart(0), &path, halfKeys, path.Spread,
                             path.TriangleScale, path.Delay / 2.0f);
        // Only the source gets this modificator. It is not owned by the ribbon, so it must outlive
        // it.
        m_sourceRibbon->SetModificator(BlinkAtStartAndEnd::GetInstance());
        // The glow as built is kept because Rewind restores it after modificators change it.
        m_sourceGlowPower = material.SolidGlowPower;
        m_sourceRibbon->GetMesh()->SetAllTrianglesGlowPower(material.SolidGlowPower);
        m_sourceRibbon->GetMesh()->SetAllTrianglesColor(Colour(material));
        // With DontRender the triangles are still built and moved; they just have no renderable.
        if (!path.DontRender) {
            AddRenderables<GlowTransparencySpecullar>(kSourceSolid, m_sourceRibbon->GetMesh(),
                                                      glowSpecullarShader, material);
        }
    }

    if (ribbonData->Destination) {
        ASSERT(ribbonData->Destination->Material != NULL);
        ASSERT(ribbonData->Destination->Material->UseSolid ||
               ribbonData->Destination->Material->UseWire);
        const MaterialData& material = *ribbonData->Destination->Material;
        m_destinationRibbon = std::make_unique<TrianglesRibbon>();
        Mesh* mesh = model->FindMesh(ribbonData->Destination->MeshName);
        ASSERT(mesh != NULL);
        m_destinationRibbon->Init(destinationBuilder, *mesh->GetPart(0), &path, halfKeys,
                                  path.Spread, path.TriangleScale, path.Delay);
        m_destinationGlowPower = material.SolidGlowPower;
        m_destinationRibbon->GetMesh()->SetAllTrianglesGlowPower(material.SolidGlowPower);
        m_destinationRibbon->GetMesh()->SetAllTrianglesColor(Colour(material));
        if (!path.DontRender) {
            AddRenderables<GlowTransparencySpecullar>(
                kDestinationSolid, m_destinationRibbon->GetMesh(), glowSpecullarShader, material);
        }
    }

    // The still copies: from their own records, else from a part that stays. "dont_render"
    // leaves them alone.
    const std::string* meshName = nullptr;
    const MaterialData* materialData = nullptr;
    // A separate static record takes precedence over a source part marked Stay.
    if (ribbonData->StaticSource) {
        meshName = &ribbonData->StaticSource->MeshName;
        materialData = ribbonData->StaticSource->Material.get();
    } else if (ribbonData->Source && ribbonData->Source->Stay) {
        meshName = &ribbonData->Source->MeshName;
        materialData = ribbonData->Source->Material.get();
    }
    m_staticSourceMesh = MakeStaticCopy(*model, meshName, materialData);
    if (m_staticSourceMesh) {
        AddRenderables<StaticGlowTransparencySpecullar>(
            kStaticSourceSolid, m_staticSourceMesh.get(), staticGlowSpecullarShader, *materialData);
    }

    // Both are reset so the destination never inherits the source's choice.
    meshName = nullptr;
    materialData = nullptr;
    if (ribbonData->StaticDestination) {
        meshName = &ribbonData->StaticDestination->MeshName;
        materialData = ribbonData->StaticDestination->Material.get();
    } else if (ribbonData->Destination && ribbonData->Destination->Stay) {
        meshName = &ribbonData->Destination->MeshName;
        materialData = ribbonData->Destination->Material.get();
    }
    m_staticDestinationMesh = MakeStaticCopy(*model, meshName, materialData);
    if (m_staticDestinationMesh) {
        AddRenderables<StaticGlowTransparencySpecullar>(kStaticDestinationSolid,
                                                        m_staticDestinationMesh.get(),
                                                        staticGlowSpecullarShader, *materialData);
    }

    if (!path.RibbonWeights.empty()) {
        m_weights = std::make_unique<AnimationCurve<float>>();
        for (const SceneElement::FloatKey& key : path.RibbonWeights)
            m_weights->AddKey(key.time, key.value, 0.0f, 0.0f);
        m_weights->ComputeTangents();
    }
}

Ribbon::~Ribbon() = default;

template <typename GlowMaterial>
void Ribbon::AddRenderables(Part solid, BaseMesh* mesh, Shader* shader, const MaterialData& data) {
    // The wire slot is always the next enum value, which relies on the Part enum listing each
    // solid directly before its wire.
    const Part wire = static_cast<Part>(solid + 1);
    if (data.UseSolid) {
        // The Renderable receives a raw pointer to this material. Moving the unique_ptr into
        // m_materials afterwards keeps the object at the same address, so that pointer stays valid
        // for the ribbon's lifetime.
        auto material = std::make_unique<GlowMaterial>(shader);
        material->SetGlowMultiplier(data.SolidGlowMultiplier);
        m_parts[solid] = std::make_unique<Renderable>(mesh, material.get(), kOrder);
        m_materials[solid] = std::move(material);
        // Solid is pushed before wire. Together with the constructor's call order (source,
        // destination, static source, static destination), this makes m_renderables follow the
        // Part order.
        m_renderables.push_back(m_parts[solid].get());
    }
    if (data.UseWire) {
        auto material = std::make_unique<GlowMaterial>(shader);
        material->SetGlowMultiplier(data.WireGlowMultiplier);
        // The same mesh and shader are used for the wire pass, which differs only in this flag and
        // its multiplier.
        material->SetSolid(false);
        m_parts[wire] = std::make_unique<Renderable>(mesh, material.get(), kOrder);
        m_materials[wire] = std::move(material);
        m_renderables.push_back(m_parts[wire].get());
    }
}

void Ribbon::Show(Part solid) {
    // Empty slots are skipped, so showing a pair whose parts were never made is harmless.
    for (Part part : {solid, static_cast<Part>(solid + 1)})
        if (m_parts[part]) m_parts[part]->SetVisible(true);
}

void Ribbon::Update(float time, float dt) {
    // Hiding everything first leaves exactly one group visible per frame, even when time jumps
    // across the window.
    for (Renderable* renderable : m_renderables) renderable->SetVisible(false);

    if (m_startTime <= time && time <= m_endTime) {
        // Show is harmless when a side has no ribbon, because its slots are empty.
        Show(kSourceSolid);
        if (m_sourceRibbon) m_sourceRibbon->Update(time, dt);
        Show(kDestinationSolid);
        if (m_destinationRibbon) m_destinationRibbon->Update(time, dt);
    } else if (time < m_startTime && m_parts[kStaticSourceSolid]) {
        Show(kStaticSourceSolid);
    } else if (time > m_endTime && m_parts[kStaticDestinationSolid]) {
        Show(kStaticDestinationSolid);
    }
}

void Ribbon::Advance(float time, float dt) {
    // Same window as Update, so replaying never runs modificators that Update would have skipped.
    if (time < m_startTime || time > m_endTime) return;
    if (m_sourceRibbon) m_sourceRibbon->Advance(time, dt);
    if (m_destinationRibbon) m_destinationRibbon->Advance(time, dt);
}

// Only glow is restored. Positions need no reset, because the next Update sets them all again.
void Ribbon::Rewind() {
    if (m_sourceRibbon) m_sourceRibbon->GetMesh()->SetAllTrianglesGlowPower(m_sourceGlowPower);
    if (m_destinationRibbon)
        m_destinationRibbon->GetMesh()->SetAllTrianglesGlowPower(m_destinationGlowPower);
}

int Ribbon::GetRibbonTrianglesCount() const {
    // The destination takes precedence, matching GetRibbonTriangle below.
    if (m_destinationRibbon) return m_destinationRibbon->GetRibbonTrianglesCount();
    if (m_sourceRibbon) return m_sourceRibbon->GetRibbonTrianglesCount();
    return 0;
}

const RibbonTriangle& Ribbon::GetRibbonTriangle(int index) const {
    const TrianglesRibbon* list =
        m_destinationRibbon ? m_destinationRibbon.get() : m_sourceRibbon.get();
    // With neither ribbon, the count is 0 but fetching any triangle is fatal.
    ASSERT(list != NULL);
    return list->GetRibbonTriangle(index);
}
