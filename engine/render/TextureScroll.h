// TextureScroll: slides the texture of its object's MeshRenderer (water stripes, a moving belt)
// by changing that renderer's own "_MainTex" offset, so the shared material stays untouched.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

template <class C>
class TypeBuilder;

class TextureScroll : public Component {
public:
    /// Texture repeats per second along u and v. (0.05, 0) by default.
    glm::vec2 speed{0.05f, 0.0f};
    /// The texture property it offsets. "_MainTex" by default.
    std::string property = "_MainTex";
    /// Follows game time (false: real time, so it keeps moving while the game is paused).
    bool scaledTime = true;

    /// The offset set this frame, kept within 0..1.
    glm::vec2 offset() const { return offset_; }

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<TextureScroll>& t);

private:
    glm::vec2 offset_{0.0f};
};

}  // namespace engine
