// Tints one renderer through its own material override, so that steps, pads and props sharing a
// material can each take a colour (and optionally a texture) without touching the shared one.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class SetColor : public engine::Component {
public:
    /// The renderer tinted; this object's own renderer when left empty.
    engine::Ref<engine::MeshRenderer> ren;
    /// Material slot of the renderer. Renderers have one slot, 0; any other is reported.
    int MatIndex = 0;
    /// White by default.
    glm::vec4 color{1.0f};
    /// Property the colour goes to; "_Color" when empty.
    std::string propertyColor = "_Color";
    /// Also sets `texture` (a pattern or sprite name) under `propertyTexture`. False by default.
    bool changeTexture = false;
    std::string texture;
    /// "_MainTex" when empty.
    std::string propertyTexture = "_MainTex";

    /// Replaces the renderer's overrides with `color` (and the texture, when asked).
    void Set();

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<SetColor>& t);
};

}  // namespace game
