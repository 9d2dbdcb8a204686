// A placeholder in a level's content that puts a copy of the scene's template for a toy, a prop
// or a ramp reward at its own place when the level loads, and again on every Spawn.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/meter/PickableData.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

enum class ObjectType {
    Toy = 0,
    Prop = 1,
    RewardProp = 2,
};

class SpawnObj : public engine::Component {
public:
    /// World units a toy is raised above the spawner.
    static constexpr float kToyHeight = 0.5f;

    ObjectType type = ObjectType::Toy;
    /// The key for each type.
    PickableItems pickableType = PickableItems::Carrot;
    Prop prop = Prop::DanceProp;
    RampReward reward = RampReward::Car;

    /// Removes the copies made before, then copies every matching row's template under this
    /// spawner, with no rotation.
    void Spawn();
    /// Removes the copies of the last spawn, at once.
    void Destroy();
    /// The copy made last, while it exists.
    engine::GameObject* spawned() const { return copies_.empty() ? nullptr : copies_.back().get(); }

    void Start() override;

    static void Reflect(engine::TypeBuilder<SpawnObj>& t);

private:
    void Place(const engine::GameObject& original, float raise);

    // Every copy of the last spawn (one per matching row), so that Destroy and a new spawn leave none behind.
    std::vector<engine::Ref<engine::GameObject>> copies_;
};

}  // namespace game
