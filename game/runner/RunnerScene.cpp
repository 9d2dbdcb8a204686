// Look-ups through the level controller and the run's services.
#include "game/runner/RunnerScene.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/ads/AdsManager.h"
#include "game/runner/CrowdBase.h"
#include "game/runner/PlayerMovement.h"
#include "game/services/Vibration.h"

namespace game::runner {

// Resolves the scene's parts afresh on each call and caches nothing here, so callers should not
// expect a result to outlive its scene. The controller is registered before it is read, which lets
// a look-up work however early it comes. Runner, meter and crowd go through it, while ads,
// particles and sound have their own instances.
GameManager* Manager() {
    GameManager::SetInstance();
    return GameManager::Instance.get();
}

bool LevelIs(LevelType type) {
    const GameManager* manager = Manager();
    return manager && manager->levelType == type;
}

PlayerMovement* Runner() {
    // Also null when the controller's player is of another kind than PlayerMovement.
    const GameManager* manager = Manager();
    return manager ? dynamic_cast<PlayerMovement*>(manager->Player.get()) : nullptr;
}

bool IsPlayer(const engine::Collider& other) { return other.gameObject().CompareTag("Player"); }

void MoveBar(float val) {
    const GameManager* manager = Manager();
    if (BarHandlerBase* bar = manager ? manager->playerBar.get() : nullptr) bar->Updatebar(val);
}

CrowdBase* Crowd() {
    if (const GameManager* manager = Manager())
        if (CrowdBase* crowd = manager->crowd.As<CrowdBase>().get()) return crowd;
    // Reached when the controller is missing or names no crowd. The scan takes the first match in
    // the world's object order and walks the whole list when there is none, so it is costly to
    // repeat every frame.
    if (!engine::World::HasCurrent()) return nullptr;
    for (engine::GameObject* object : engine::World::Current().objects()) {
        if (!object->activeInHierarchy() || object->isPendingDestroy()) continue;
        if (CrowdBase* crowd = object->GetComponent<CrowdBase>()) return crowd;
    }
    return nullptr;
}

AdsManager* Ads() { return AdsManager::Instance(); }

void Burst(ParticleType effect, const glm::vec3& position) {
    if (ParticleManager* manager = ParticleManager::Instance.get()) manager->spawnParticles(effect, position);
}

void PlaySound(SoundType sound, float volume) {
    if (SoundManager* manager = SoundManager::Instance.get()) manager->PlayOnShot(sound, volume);
}

void Vibrate(int milliseconds) { Vibration::Vibrate(milliseconds); }

bool LowMemoryDevice() { return AdsManager::IsLowMemoryDevice(); }

}  // namespace game::runner
