// The small scene renderers besides meshes: a line strip (LineRenderer), a sprite standing in
// the scene (SpriteRenderer, facing the camera by default) and text in the scene (TextMesh).
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

template <class C>
class TypeBuilder;

/// A strip through `positions`, always turned to face the camera.
class LineRenderer : public Component {
public:
    std::vector<glm::vec3> positions;
    /// Points are world positions (true) or local to the object (false).
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    /// Joins the last point back to the first.
    bool loop = false;
    /// Optional: its main texture (with its offset, for scrolling) repeats once per unit of
    /// length; without one the line is a flat colour.
    MaterialRef material;

    void SetPosition(int index, const glm::vec3& p);
    void SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
    int positionCount() const { return static_cast<int>(positions.size()); }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<LineRenderer>& t);
};

/// A generated sprite drawn in the scene.
class SpriteRenderer : public Component {
public:
    /// A name from the sprite atlas ("heart", "coin", "arrow", ...); empty draws nothing.
    std::string sprite;
    glm::vec4 color{1.0f};
    /// World units before the object's scale.
    glm::vec2 size{1.0f};
    /// Turns to face the camera (true) or lies in the object's x-y plane, facing -z.
    bool billboard = true;
    bool flipX = false;
    bool flipY = false;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// Text in the scene, in the object's x-y plane (readable from -z, like a sign facing the
/// camera behind the runner).
class TextMesh : public Component {
public:
    std::string text;
    /// Line height in world units before the object's scale.
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    glm::vec4 color{1.0f};
    bool bold = true;
    bool outline = true;
    glm::vec4 outlineColor{0.1f, 0.1f, 0.15f, 1.0f};
    /// Turns to face the camera.
    bool billboard = false;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<TextMesh>& t);
};

}  // namespace engine
