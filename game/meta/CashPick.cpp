/*
 * Pays out a coin pickup by one of two routes that meet in Collect: a touch by the player, or a
 * flight towards her that ends in the same call. The granted flag is shared by both routes and
 * lets the payment through once. A drawn coin switches its colliders off first, so the flight
 * alone decides when it is paid.
 */
#include "game/meta/CashPick.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

// Together with the time limit this bounds a flight to about 19 units (24 times 0.8).
constexpr float kFlightSpeed = 24.0f;           // units per second, well above her running speed
constexpr float kArriveWithin = 0.45f;          // units from her middle
constexpr float kLongestFlight = 0.8f;          // seconds; picked then wherever it is
const glm::vec3 kRunnerMiddle{0.0f, 0.9f, 0.0f};

}  // namespace

void cashPick::OnTriggerEnter(engine::Collider& other) {
    // Two parts of the player (her body and a stack item) may enter in the same physics step.
    if (granted_ || !other.gameObject().CompareTag("Player")) return;
    Collect();
}

void cashPick::Collect() {
    if (granted_) return;
    // Set before paying, so a second call arriving during the steps below is turned away.
    granted_ = true;
    GameData::SetCoins(SaturatingAdd(GameData::Coins(), value));
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::Pick1, 0.5f);
    // Called before Instance is read, and Instance is still tested afterwards; without a manager
    // or generator the coins are banked but no icon flies.
    GameManager::SetInstance();
    if (GameManager::Instance && GameManager::Instance->coinGenerator)
        GameManager::Instance->coinGenerator->Generate(nullptr, 1);
    gameObject().SetActive(false);
}

void cashPick::Attract(engine::GameObject& runner) {
    if (taken() || !gameObject().activeInHierarchy()) return;
    attracted_ = true;
    for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(false);
    StartRoutine(FlyTo(engine::Ref<engine::GameObject>(&runner)));
}

engine::Routine cashPick::FlyTo(engine::Ref<engine::GameObject> runner) {
    float flown = 0.0f;
    while (runner && flown < kLongestFlight) {
        // Read anew each frame, so the coin follows her as she runs.
        const glm::vec3 target = runner->transform().position() + kRunnerMiddle;
        const glm::vec3 at = transform().position();
        const glm::vec3 way = target - at;
        const float distance = glm::length(way);
        const float step = kFlightSpeed * engine::Time::deltaTime();
        // Stopping when one step would cover the rest prevents overshoot, and also keeps a zero
        // distance out of the division below. At 60 frames a second a step is 0.4 units, so the
        // arrival radius usually decides; on slower frames the step does.
        if (distance <= kArriveWithin || distance <= step) break;
        transform().SetPosition(at + way * (step / distance));
        flown += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // Reached on arrival, on timeout and when the runner is gone, so a drawn coin is paid in each
    // case.
    Collect();
}

void cashPick::Reflect(engine::TypeBuilder<cashPick>& t) { t.Field("value", &cashPick::value); }

}  // namespace game
