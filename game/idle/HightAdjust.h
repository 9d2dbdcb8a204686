// Pulls the idle camera back on narrow screens: once, when it first runs, the rig's offset z
// becomes its starting value + (width / height) * 20 / 3 - 5, the change kept within -1..0.
// A 3:4 screen or wider keeps the starting offset; 3:5 and narrower move back by 1.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class HightAdjust : public engine::Component {
public:
    /// The offset change for a screen of that shape.
    static float PullBack(float width, float height);

    void Start() override;

    static void Reflect(engine::TypeBuilder<HightAdjust>& t);

private:
    glm::vec3 startOffset_{0.0f};
};

}  // namespace game
