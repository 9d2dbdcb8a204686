// MeshRenderer: draws a generated primitive with a material at its object's transform. Its own
// look changes through overrides by property name ("_Color", "_Shininess", "_ReflectColor",
// "_MainTex" offset, "_OutlineColor", "_OutlineWidth"); the shared material stays untouched.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

template <class C>
class TypeBuilder;

class MeshRenderer : public Component {
public:
    /// The primitive and its parameters (see MeshShape). A unit box by default.
    PrimitiveType mesh = PrimitiveType::Box;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 1.0f;
    float cornerRadius = 0.1f;
    float tubeRadius = 0.1f;
    int segments = 0;
    /// Shared material; null draws the library's plain white one.
    MaterialRef material;
    /// This renderer's overrides, applied over the material in order.
    std::vector<MaterialOverride> overrides;

    MeshShape shape() const;
    void SetShape(const MeshShape& shape);

    /// Replaces every override with the block's (an empty block clears them).
    void SetPropertyBlock(const PropertyBlock& block) { overrides = block.entries; }
    PropertyBlock GetPropertyBlock() const;
    /// Sets (or adds) one override, keeping the others.
    void SetColor(std::string_view property, const glm::vec4& color);
    void SetFloat(std::string_view property, float value);
    void SetTextureOffset(std::string_view property, const glm::vec2& offset);
    void ClearOverrides() { overrides.clear(); }

    /// The colour this renderer draws in: its "_Color" override, else the material's.
    glm::vec4 color() const;
    /// What the renderer draws with this frame: material and overrides together.
    SurfaceParams surface() const;
    const Material& sharedMaterial() const;

    /// The mesh, built or found in the cache on first use and again after a shape change. Round
    /// shapes without a segment count get fewer segments at lower render quality (0..2).
    const MeshData& meshData(int quality = 2);

    /// What is drawn this frame: a shared mesh at the detail the renderer needs on screen and the
    /// scale that stretches it to this renderer's shape (see DetailedShape and UnitShape).
    struct Drawn {
        const MeshData* mesh = nullptr;
        glm::vec3 scale{1.0f};
    };
    /// `pixelsPerUnit`: screen pixels one unit of the shape spans where it is nearest the camera.
    Drawn drawnMesh(int quality, float pixelsPerUnit = std::numeric_limits<float>::infinity());

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

private:
    const MeshData* mesh_ = nullptr;
    MeshShape meshShape_;
    int meshQuality_ = -1;
    Drawn drawn_;
    MeshShape drawnShape_;  // the detailed shape drawn_ was made for
};

}  // namespace engine
