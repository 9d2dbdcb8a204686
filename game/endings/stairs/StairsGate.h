// A gate in front of the stairs with a normal and a reward width, switched by scene bindings.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class StairsGate : public engine::Component {
public:
    /// The gate's normal collider.
    engine::Ref<engine::BoxCollider> width;
    /// The reward collider, on an object of its own.
    engine::Ref<engine::BoxCollider> rewardWidth;

    /// The reward width takes over: the normal one and the gate itself are hidden.
    void Onreward();
    /// The normal collider spans 4 units, centred.
    void onFail();

    static void Reflect(engine::TypeBuilder<StairsGate>& t);
};

}  // namespace game
