// Pooled effects: one holder per table entry, placed, shown and played on each spawn.
#include "game/services/ParticleManager.h"

#include "engine/core/Routine.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SingletonX.h"

namespace game {
namespace {

// Time the last particles of a burst get to fade before their holder goes.
constexpr float kHideAfterDurationSeconds = 2.0f;

// An exact test: a zero vector means "leave as it was", so a Pos of (0, 0, 0) does not move the
// holder to the world origin.
bool IsZero(const glm::vec3& v) { return v == glm::vec3(0.0f); }

// Each spawn waits on its own, so a later spawn does not put off the first one's hide.
engine::Routine HideAfter(engine::Ref<engine::GameObject> holder, float seconds) {
    co_await engine::Wait{seconds};
    // Looked up again after the wait, since the holder may have been destroyed along with its
    // parent meanwhile.
    if (engine::GameObject* object = holder.get()) object->SetActive(false);
}

}  // namespace

engine::WorldLocal<engine::Ref<ParticleManager>> ParticleManager::Instance;

void ParticleManager::Awake() { ClaimPersistentInstance(Instance.value(), *this); }

void ParticleManager::OnDestroy() {
    // A surplus copy being destroyed must not clear the reference to the manager in use.
    if (Instance.get() == this) Instance.reset();
}

engine::GameObject* ParticleManager::spawnParticles(ParticleType type, glm::vec3 Pos, glm::vec3 rot,
                                                    engine::Transform* parent, bool loop, glm::vec3 scale) {
    if (AdsManager::IsLowMemoryDevice()) return nullptr;
    ParticleClass* entry = nullptr;
    for (ParticleClass& candidate : particleData) {
        if (candidate.Type == type) {
            entry = &candidate;
            break;
        }
    }
    if (!entry) return nullptr;

    // Also true once a former holder was destroyed, in which case a new one is made here.
    if (!entry->particleHolder) {
        const engine::GameObject* original = entry->Particle.get();
        if (!original) return nullptr;
        // The copy starts as a child of the manager and so lasts as long as it does, until a spawn
        // gives it another parent.
        entry->particleHolder = engine::Instantiate(*original, &transform());
    }
    engine::GameObject& holder = *entry->particleHolder;
    // Without a parent the holder stays under the one it had from its last spawn.
    if (parent) holder.transform().SetParent(parent, true);
    if (!IsZero(Pos)) holder.transform().SetPosition(Pos);
    if (!IsZero(rot)) holder.transform().SetEulerAngles(rot);
    if (!IsZero(scale)) holder.transform().SetLocalScale(scale);

    // Shown only after it is placed, so that a hidden holder does not appear at its old spot.
    holder.SetActive(true);
    float duration = 0.0f;
    // Only the first system found is played and set to loop. With none, duration stays 0 and the
    // holder hides after 2 s; a duration of 1.5 gives 3.5 s.
    if (auto* system = holder.GetComponentInChildren<engine::ParticleSystem>()) {
        system->Play();
        system->loop = loop;
        duration = system->duration;
    }
    if (!loop) StartRoutine(HideAfter(entry->particleHolder, duration + kHideAfterDurationSeconds));
    return &holder;
}

// This is how a looping effect ends, as its spawn starts no timed hide. The holder is kept for the
// next spawn.
void ParticleManager::StopParticle(ParticleType type) {
    for (ParticleClass& entry : particleData)
        if (entry.Type == type && entry.particleHolder) entry.particleHolder->SetActive(false);
}

void ParticleClass::Reflect(engine::TypeBuilder<ParticleClass>& t) {
    t.Field("Type", &ParticleClass::Type)
        .Field("Particle", &ParticleClass::Particle)
        .Field("particleHolder", &ParticleClass::particleHolder);
}

void ParticleManager::Reflect(engine::TypeBuilder<ParticleManager>& t) { t.Field("particleData", &ParticleManager::particleData); }

}  // namespace game
