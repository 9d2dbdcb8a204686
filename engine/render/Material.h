// Materials: how a surface is shaded (colour, shine, reflection, a scrolling texture, outline,
// transparency), shared by every renderer that uses one. Renderers change their own look with
// overrides by property name instead of touching the shared material.
//
// Materials load by resource path from assets/resources/<path>.json:
//   {"material": {"shader": "Lit", "color": "#3CCB5A", "shininess": 0.3,
//                 "reflectColor": [0, 0, 0, 1], "emissionColor": [0, 0, 0, 1],
//                 "mainTexture": "stripes", "textureTint": "#FFFFFF", "textureScale": [1, 4],
//                 "textureOffset": [0, 0], "transparent": false,
//                 "outlineColor": "#000000", "outlineWidth": 0.0, "unlit": false,
//                 "ramp": [{"time": 0, "color": "#FFB6C1"}, {"time": 1, "color": "#FFE5B4"}]}}
// Every key is optional. "shader" is Lit (soft light, fog), Unlit (flat colour, fog) or Sky (the
// ramp behind everything); "unlit": true is short for the Unlit shader. "mainTexture" names a
// built-in pattern (stripes, checker, dots, white) or a generated sprite. "ramp" builds the
// 128 × 2 "_RampTex" of a sky material.
//
// Property names (materials and overrides alike): "_Color", "_Shininess", "_ReflectColor",
// "_EmissionColor", "_MainTex" (texture, offset and scale), "_TintColor" (texture tint),
// "_OutlineColor" and "_OutlineWidth" (also read as "_FirstOutlineColor" / "_FirstOutlineWidth"),
// "_RampTex".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/WorldModule.h"
#include "engine/data/Reflection.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind { Lit, Unlit, Sky };

enum class MaterialProperty {
    Color, Shininess, ReflectColor, EmissionColor, MainTex, TintColor, OutlineColor, OutlineWidth, RampTex, Unknown
};
MaterialProperty PropertyFromName(std::string_view name);

/// One per-renderer override: colours in `value`, floats in value.x, a "_MainTex" offset in
/// value.xy. `texture` (for "_MainTex") names a pattern or sprite that replaces the material's.
struct MaterialOverride {
    std::string name;
    glm::vec4 value{0.0f};
    std::string texture;
    static void Reflect(TypeBuilder<MaterialOverride>& t);
};

/// A set of overrides that code builds and hands to a renderer in one go.
class PropertyBlock {
public:
    PropertyBlock& SetColor(std::string_view name, const glm::vec4& color);
    PropertyBlock& SetFloat(std::string_view name, float value);
    PropertyBlock& SetTextureOffset(std::string_view name, const glm::vec2& offset);
    PropertyBlock& SetTexture(std::string_view name, std::string_view patternOrSprite);
    void Clear() { entries.clear(); }
    bool IsEmpty() const { return entries.empty(); }
    const MaterialOverride* Find(std::string_view name) const;

    std::vector<MaterialOverride> entries;

private:
    MaterialOverride& Entry(std::string_view name);
};

/// Everything a backend needs to shade one draw: a material with overrides applied.
struct SurfaceParams {
    ShaderKind shader = ShaderKind::Lit;
    glm::vec4 color{1.0f};
    float shininess = 0.0f;
    glm::vec4 reflectColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    const Texture* mainTexture = nullptr;  // valid for the frame
    glm::vec4 textureTint{1.0f};
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
    bool transparent = false;
    /// Sprite-named textures: the atlas cell to sample; zero size for whole textures.
    glm::vec4 atlasRect{0.0f};
};

class Material {
public:
    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    std::string name;
    /// The resource path it was loaded from; empty for materials made in code.
    std::string path;

    ShaderKind shader = ShaderKind::Lit;
    glm::vec4 color{1.0f};
    /// 0: matte. Above 0 a highlight appears; higher is tighter.
    float shininess = 0.0f;
    /// How much of the sky the surface mirrors, per channel; black for none.
    glm::vec4 reflectColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// A pattern or sprite name; its texels blend textureTint over `color` by their alpha.
    std::string mainTexture;
    glm::vec4 textureTint{1.0f};
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// World units the outline stands out from the surface; 0 for none.
    float outlineWidth = 0.0f;
    /// Blends by color.w and draws after the opaque surfaces.
    bool transparent = false;
    /// The sky ramp ("_RampTex"); u = 1 is straight up, 0.45 the horizon.
    std::shared_ptr<Texture> rampTexture;
    /// A texture set in code; replaces `mainTexture` when set.
    std::shared_ptr<Texture> mainTextureObject;

    // Access by property name, for game code that names properties.
    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const glm::vec2& scale);
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    /// A pattern or sprite by name.
    void SetTexture(std::string_view property, std::string_view patternOrSprite);
    bool HasProperty(std::string_view property) const;

    /// This material with `overrides` (may be null) applied.
    SurfaceParams Resolve(const std::vector<MaterialOverride>* overrides = nullptr) const;

    /// Reads the body of a material file; false with `error` naming the key that is wrong.
    bool ReadJson(const Json& body, std::string& error);
    Json ToJson() const;

private:
    std::map<std::string, glm::vec4, std::less<>> extra_;  // properties no shader reads
    // The last looked-up texture name, so that drawing does not search for it every frame.
    mutable std::string resolvedName_;
    mutable const Texture* resolvedTexture_ = nullptr;
    mutable glm::vec4 resolvedRect_{0.0f};
};

using MaterialRef = std::shared_ptr<Material>;

/// Loads materials by resource path (relative to the Resources root) and keeps them.
class MaterialLibrary : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = ModuleSlot::Render;
    explicit MaterialLibrary(World& world);

    /// The material at `path`; nullptr (with `error` set) when it is missing or broken. A
    /// broken file is read once and reported once.
    MaterialRef Load(std::string_view path, std::string* error = nullptr);
    /// Registers a material made in code under a path so that data can name it.
    void Add(std::string path, MaterialRef material);
    /// The shared plain white material drawn when a renderer has none.
    const MaterialRef& defaultMaterial() const { return default_; }

    static MaterialLibrary& Current();

private:
    struct Entry {
        MaterialRef material;
        std::string error;
    };
    std::map<std::string, Entry, std::less<>> cache_;
    MaterialRef default_;
};

/// Material fields in data: a resource path, an inline material object, or null.
template <>
struct FieldCodec<MaterialRef> {
    static bool Read(MaterialRef& out, const Json& v, ReadContext& ctx);
    static Json Write(const MaterialRef& v, WriteContext& ctx);
};

}  // namespace engine
