// The camera rig's offset extension: moves the rig's camera by `offset` along the camera's own
// axes (negative z pulls it back along its view), after everything else moved this frame. The
// camera keeps its look direction.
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

class CameraOffset : public engine::Component {
public:
    /// The camera, a child of the rig.
    engine::Ref<engine::GameObject> view;
    /// In the camera's own axes, world units. Zero by default.
    glm::vec3 offset{0.0f};

    void Awake() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<CameraOffset>& t);

private:
    glm::vec3 basePosition_{0.0f};
};

}  // namespace game
