// The shared run helpers and the cue reader.
#include "tests/game/levels/makeover/MakeoverKit.h"

#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/services/ParticleManager.h"
#include "tests/support/GameCues.h"

namespace game::testing {

// Moves the mother along the lane, by running frames or by setting her position, and finds where
// the Poof effect stands. RunPast calls startGame only when she is stopped, and ends past z, at
// her next stop or after 1500 frames without reporting which.
void RunPast(engine::testing::TestWorld& tw, PlayerMovement& mother, float z) {
    if (mother.TempStop) GameManager::Instance->startGame();
    for (int frame = 0; frame < 1500 && mother.transform().position().z <= z && !mother.TempStop; ++frame) tw.Step();
}

void PlaceAt(PlayerMovement& mother, float z) {
    const glm::vec3 at = mother.transform().position();
    mother.transform().SetPosition({0.0f, at.y, z});
}

glm::vec3 LastPoofAt() {
    if (const ParticleManager* effects = ParticleManager::Instance.get())
        for (const ParticleClass& entry : effects->particleData)
            if (entry.Type == ParticleType::Poof && entry.particleHolder) return entry.particleHolder->transform().position();
    return glm::vec3(-1000.0f);
}

}  // namespace game::testing
