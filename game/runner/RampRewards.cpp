// Ramp rewards: the offer and what a granted ad gives.
#include "game/runner/RampRewards.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/ads/AdsManager.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerScene.h"

namespace game {
namespace {

// Resolves the reference at the moment of the burst, so an unset or already destroyed object gives
// no effect instead of a null dereference.
void PoofAt(const engine::Ref<engine::GameObject>& object) {
    if (const engine::GameObject* o = object.get()) runner::Burst(ParticleType::Poof, o->transform().position());
}

}  // namespace

// The switch has no default, so a number outside the listed rewards reaches the last return and
// gets its digits as the name: a value of 9 gives "Gameplay_9".
std::string RampRewards::Placement(RampReward reward) {
    switch (reward) {
        case RampReward::Car: return "Gameplay_Car";
        case RampReward::Wings: return "Gameplay_Wings";
        case RampReward::stairs: return "Gameplay_stairs";
        case RampReward::rocket: return "Gameplay_rocket";
        case RampReward::MotherWing: return "Gameplay_MotherWing";
    }
    return "Gameplay_" + std::to_string(static_cast<int>(reward));
}

void RampRewards::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    engine::Collider* trigger = gameObject().GetComponent<engine::Collider>();
    // The disabled collider is the only record that the offer was made, so a further entry
    // reported after that stops here and shows no second ad.
    if (trigger && !trigger->enabled()) return;
    // Offered once: the trigger goes whether or not an ad comes.
    if (trigger) trigger->SetEnabled(false);
    if (AdsManager* ads = runner::Ads()) {
        // The grant comes frames later; the reward may have gone with its scene by then.
        ads->ShowRewarded(
            [self = engine::Ref<RampRewards>(this)] {
                if (RampRewards* r = self.get()) r->Grant();
            },
            Placement(reward));
    }
}

// The rides are given only when the scene has a runner, but the object is hidden or the event
// fired without one too. Car and wing rewards hide this object; rocket and stairs leave it active.
void RampRewards::Grant() {
    PlayerMovement* player = runner::Runner();
    switch (reward) {
        case RampReward::Car:
            if (player) player->GiveBabyACar();
            gameObject().SetActive(false);
            // Comes after GiveBabyACar, so the burst uses the position the car has once the ride
            // has been given.
            if (player) PoofAt(player->car);
            break;
        case RampReward::Wings:
            if (player) player->GiveBabyAWing();
            gameObject().SetActive(false);
            if (player) PoofAt(player->Wings);
            break;
        case RampReward::MotherWing:
            if (player) player->GiveMotherAWing();
            gameObject().SetActive(false);
            if (player) PoofAt(player->MotherWings);
            break;
        case RampReward::rocket:
            // The event fires before the ride starts and does not depend on a runner being found.
            Onsuccess.Invoke();
            if (player) player->GiveMe_RocketRide(Rocket.get(), EndPoint.get(), Flames.get());
            break;
        case RampReward::stairs:
            Onsuccess.Invoke();
            break;
    }
}

void RampRewards::Reflect(engine::TypeBuilder<RampRewards>& t) {
    t.Field("reward", &RampRewards::reward)
        .Field("Onsuccess", &RampRewards::Onsuccess)
        .Field("Rocket", &RampRewards::Rocket)
        .Field("EndPoint", &RampRewards::EndPoint)
        .Field("Flames", &RampRewards::Flames)
        .Method("Grant", &RampRewards::Grant);
}

}  // namespace game
