// The small snatch-run props, each acting when the player (tag "Player") enters its trigger:
//   StealableToy   the baby grabs the toy in passing; whatever it stood on goes out of view
//   ToyBlocks      a tower of blocks that collapses under physics as she runs through it
//   StopWall       the chase halts: every chaser freezes where it is (still a chaser) until a
//                  wall break or the next start of the run lets the crowd move again
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/meter/MeterTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class StealableToy : public engine::Component {
public:
    /// A good toy raises the meter by 0.1 when taken, a bad one lowers it.
    ItemType type = ItemType::Good;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<StealableToy>& t);
};

class ToyBlocks : public engine::Component {
public:
    /// The blocks; kinematic (held still) until she runs through.
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<ToyBlocks>& t);
};

class StopWall : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Lets every body of `bodies` fall under physics.
void Release(const std::vector<engine::Ref<engine::Rigidbody>>& bodies);

}  // namespace game
