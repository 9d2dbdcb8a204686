// A prop that the runner knocks away: on her touch it turns solid, gets a push forward from
// physics and disappears 2 s later.
#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Hit : public engine::Component {
public:
    /// Seconds from the touch until the prop is hidden.
    static constexpr float kHideAfter = 2.0f;

    /// Its own collider, a trigger until she touches it; the object's first collider when unset.
    engine::Ref<engine::Collider> collider;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Hit>& t);
};

}  // namespace game
