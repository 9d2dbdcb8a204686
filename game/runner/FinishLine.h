// The finish line: the first time the player crosses it, the level controller hands over to the
// level kind's ending. It also asks for the between-levels interstitial, lets the runtime reclaim
// memory, and in a snatch run tells the crowd that the level is over.
#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class FinishLine : public engine::Component {
public:
    /// Its box trigger, switched off after the first crossing; the object's own collider when unset.
    engine::Ref<engine::Collider> collider;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<FinishLine>& t);
};

}  // namespace game
