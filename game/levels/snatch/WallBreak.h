// A brick wall across the snatch-run track. When the player reaches it she stops while the baby
// flips over the wall (up over 1.5 s, down over 1 s) and the chase halts; a figure behind her
// runs into the wall, whose bricks fall at 0.8 s, and falls over at 1 s. At 2.5 s the run and
// the chase go on. The wall acts once: its own trigger goes off at the contact.
//
// Animator parameters: "WallFlip" and "Run" on the player's baby; "Run" and "die" on Baby.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class WallBreak : public engine::Component {
public:
    /// Seconds from the contact to the bricks' fall.
    static constexpr float kBricksFall = 0.8f;

    /// The wall's bricks; kinematic until they fall.
    std::vector<engine::Ref<engine::Rigidbody>> bricks;
    /// The figure that runs into the wall; its object is hidden until the wall is reached, and
    /// its local z (non-zero) is where it starts, running to 0.
    engine::Ref<engine::Animator> Baby;
    /// World heights of the baby's flip: the top (reached at 1.5 s) and the landing (at 2.5 s).
    /// 1 and 0 by default, for a track whose surface is at 0.
    float flipTop = 1.0f;
    float flipLand = 0.0f;

    void OnTriggerEnter(engine::Collider& other) override;
    /// The timed sequence of the break, from the contact.
    void StartHittingWall();

    static void Reflect(engine::TypeBuilder<WallBreak>& t);
};

}  // namespace game
