// The reward at the end of a side ramp: running into it offers a ride (a car or wings for the
// baby, wings for the mother, a rocket) or a stairs bonus for one rewarded ad. It is offered once,
// whatever the ad does; only a granted reward gives the ride.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/SceneEvent.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

/// What a ramp's end offers.
enum class RampReward {
    Car = 0,
    Wings = 1,
    stairs = 2,
    rocket = 3,
    MotherWing = 4,
};

class RampRewards : public engine::Component {
public:
    RampReward reward = RampReward::Car;
    /// Fired when a stairs or rocket reward is granted; may be empty.
    engine::SceneEvent Onsuccess;
    /// The rocket, where its ride ends, and its flames (rocket rewards only).
    engine::Ref<engine::GameObject> Rocket;
    engine::Ref<engine::GameObject> EndPoint;
    engine::Ref<engine::GameObject> Flames;

    /// The ad placement of `reward`: "Gameplay_" and the reward's name, letter for letter.
    static std::string Placement(RampReward reward);
    /// What a granted ad gives.
    void Grant();

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<RampRewards>& t);
};

}  // namespace game
