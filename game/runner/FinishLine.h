// The finish line: the first time the player crosses it, the level controller hands over to the
// level kind's ending. It also asks for the between-levels interstitial, lets the runtime reclaim
// memory, and in a snatch run tells the crowd that the level is over. Level content brings the
// line with it, so the line tells the controller where it is (GameManager.FinishLine, which the
// progress bar measures against) unless the scene named one.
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

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<FinishLine>& t);
};

}  // namespace game
