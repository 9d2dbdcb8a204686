// The look-at part of the camera rig: while it has a target, the camera object turns to face it
// after everything else moved this frame. The follow camera still places it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class VirtualCamera : public engine::Component {
public:
    /// What the camera looks at; none leaves its rotation alone.
    engine::Ref<engine::GameObject> LookAt;

    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<VirtualCamera>& t);
};

}  // namespace game
