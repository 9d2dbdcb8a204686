// Particle effects by kind, pooled: each table entry makes one holder from its template on
// first use and moves and restarts that same holder on every later spawn. One manager serves
// the whole run; low-memory devices get no effects at all.
//
//   if (ParticleManager* fx = ParticleManager::Instance.get())
//       fx->spawnParticles(ParticleType::Poof, player.position() + glm::vec3(0, 1.5f, 0));
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

enum class ParticleType {
    HeartStream = 0,
    Poof = 1,
    HeartBrook = 2,
    ConfettiBlast = 3,
    Rain = 4,
    Wind = 5,
};

/// One entry of the effect table.
struct ParticleClass {
    ParticleType Type = ParticleType::HeartStream;
    /// The effect's template ("@Effects/Poof").
    engine::Ref<engine::GameObject> Particle;
    /// The copy made on first use, reused afterwards; null until then (or after its parent
    /// took it down with a scene).
    engine::Ref<engine::GameObject> particleHolder;

    static void Reflect(engine::TypeBuilder<ParticleClass>& t);
};

class ParticleManager : public engine::Component {
public:
    /// The manager of the run, once one has woken; it survives scene loads.
    static engine::WorldLocal<engine::Ref<ParticleManager>> Instance;

    /// The effect table, in lookup order; the first entry of a type serves it.
    std::vector<ParticleClass> particleData;

    /// Shows the effect of `type` and returns its holder (valid for this call), or null on a
    /// low-memory device or without an entry. A zero vector leaves that part of the holder's
    /// placement as it was: `Pos` is a world position, `rot` world Euler degrees, `scale` a
    /// local scale. `parent`, when given, becomes the holder's parent (keeping its world pose).
    /// A non-looping effect is hidden its duration + 2 s after this call, even if spawned again.
    engine::GameObject* spawnParticles(ParticleType type, glm::vec3 Pos, glm::vec3 rot = glm::vec3(0.0f),
                                       engine::Transform* parent = nullptr, bool loop = false,
                                       glm::vec3 scale = glm::vec3(0.0f));
    /// Hides every holder of `type`.
    void StopParticle(ParticleType type);

    /// The first copy becomes Instance; later copies go.
    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<ParticleManager>& t);
};

}  // namespace game
