// Keeps an object level with a target along the track (its Z, plus an offset) until the target
// passes a set Z; the object's X and Y stay its own.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class ItemFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> Target;
    /// Only z is used: world units added to the target's Z.
    glm::vec3 offset{0.0f};
    /// Track Z (world units) past which the object stays where it is.
    int stopAt = 0;
    /// Follows the main camera instead of `Target`. False by default.
    bool AutoSetCam = false;

    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<ItemFollow>& t);
};

}  // namespace game
