// A speed pad. A fast pad boosts the runner to 1.5 times her base speed for 3 s; a slow pad
// halves her speed for about a second. Its stripes scroll forward on a fast pad and backward on
// a slow one.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

enum class BoosterType {
    fast = 0,
    slow = 1,
};

class Booster : public engine::Component {
public:
    BoosterType boostType = BoosterType::fast;
    /// Texture offset units per second the stripes scroll by.
    glm::vec2 rainbowSpeed{0.0f, 1.0f};
    /// The pad's striped surface; its "_MainTex" offset is overridden on this renderer alone.
    engine::Ref<engine::MeshRenderer> mat;
    /// The stripes' accumulated texture offset.
    glm::vec2 rainbowScale{0.0f};

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Booster>& t);
};

}  // namespace game
