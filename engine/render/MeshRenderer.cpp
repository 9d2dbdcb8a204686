// Mesh renderers: shape, overrides and registration with the render system.
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Connects a renderer's public fields to the shared mesh cache, its material and the render
// system. The fields can be written directly, so meshData and drawnMesh gather them through
// shape() on each call and compare with the shape last used, going to the cache only on a
// difference. The setters edit the override list by way of a PropertyBlock, and surface() resolves
// that list over the material.
MeshShape MeshRenderer::shape() const {
    MeshShape s;
    s.type = mesh;
    s.size = size;
    s.radius = radius;
    s.height = height;
    s.cornerRadius = cornerRadius;
    s.tubeRadius = tubeRadius;
    s.segments = segments;
    return s;
}

void MeshRenderer::SetShape(const MeshShape& s) {
    mesh = s.type;
    size = s.size;
    radius = s.radius;
    height = s.height;
    cornerRadius = s.cornerRadius;
    tubeRadius = s.tubeRadius;
    segments = s.segments;
}

PropertyBlock MeshRenderer::GetPropertyBlock() const {
    PropertyBlock b;
    b.entries = overrides;
    return b;
}

// The list is moved into a temporary block and back, so the block's own rules decide between
// replacing and adding, and the entries are not copied.
void MeshRenderer::SetColor(std::string_view property, const glm::vec4& c) {
    PropertyBlock b;
    b.entries = std::move(overrides);
    b.SetColor(property, c);
    overrides = std::move(b.entries);
}

void MeshRenderer::SetFloat(std::string_view property, float value) {
    PropertyBlock b;
    b.entries = std::move(overrides);
    b.SetFloat(property, value);
    overrides = std::move(b.entries);
}

void MeshRenderer::SetTextureOffset(std::string_view property, const glm::vec2& offset) {
    PropertyBlock b;
    b.entries = std::move(overrides);
    b.SetTextureOffset(property, offset);
    overrides = std::move(b.entries);
}

const Material& MeshRenderer::sharedMaterial() const {
    if (material) return *material;
    return *gameObject().world().Module<MaterialLibrary>().defaultMaterial();
}

SurfaceParams MeshRenderer::surface() const { return sharedMaterial().Resolve(overrides.empty() ? nullptr : &overrides); }

glm::vec4 MeshRenderer::color() const {
    // Searches from the back because overrides apply in order, so the last colour entry wins.
    for (auto it = overrides.rbegin(); it != overrides.rend(); ++it)
        if (PropertyFromName(it->name) == MaterialProperty::Color) return it->value;
    return sharedMaterial().color;
}

const MeshData& MeshRenderer::meshData(int quality) {
    const MeshShape now = shape();
    // meshShape_ holds the shape before detailing, so quality has to be compared separately.
    if (!mesh_ || quality != meshQuality_ || !now.SameAs(meshShape_)) {
        const float fullDetail = std::numeric_limits<float>::infinity();
        mesh_ = &gameObject().world().Module<RenderSystem>().meshes().Get(DetailedShape(now, quality, fullDetail));
        meshShape_ = now;
        meshQuality_ = quality;
    }
    return *mesh_;
}

MeshRenderer::Drawn MeshRenderer::drawnMesh(int quality, float pixelsPerUnit) {
    const MeshShape detailed = DetailedShape(shape(), quality, pixelsPerUnit);
    // Quality and distance act only through the detailed shape. Camera movement that leaves the
    // segment count alone therefore keeps the current mesh.
    if (!drawn_.mesh || !detailed.SameAs(drawnShape_)) {
        const MeshShape unit = UnitShape(detailed, drawn_.scale);
        drawn_.mesh = &gameObject().world().Module<RenderSystem>().meshes().Get(unit);
        drawnShape_ = detailed;
    }
    return drawn_;
}

void MeshRenderer::OnEnable() { gameObject().world().Module<RenderSystem>().Add(this); }
void MeshRenderer::OnDisable() {
    // Unlike OnEnable, this accepts a world without a render system and then does nothing.
    if (auto* r = gameObject().world().FindModule<RenderSystem>()) r->Remove(this);
}

}  // namespace engine
