// Turns a sign so that its front points away from the camera: text and pictures authored to be
// read from behind their object then face the player.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class LookAt : public engine::Component {
public:
    /// The camera; the main camera when left empty (looked for until one exists).
    engine::Ref<engine::GameObject> cam;

    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<LookAt>& t);
};

}  // namespace game
