// The shared run helpers and the cue reader.
#include "tests/game/levels/makeover/MakeoverKit.h"

#include <cstdio>

#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/services/ParticleManager.h"
#include "tests/support/GameCues.h"

namespace game::testing {
namespace {

// The sound table plays some cues under either of two clips, or under the clip bank's own name.
std::string CueOf(const std::string& clip) {
    if (clip == "Curse") return "Curse1";
    if (clip == "Pick") return "Pick1";
    if (clip == "Upgrade") return "MomUpgrade";
    return clip;
}

}  // namespace

void RunPast(engine::testing::TestWorld& tw, PlayerMovement& mother, float z) {
    if (mother.TempStop) GameManager::Instance->startGame();
    for (int frame = 0; frame < 1500 && mother.transform().position().z <= z && !mother.TempStop; ++frame) tw.Step();
}

void PlaceAt(PlayerMovement& mother, float z) {
    const glm::vec3 at = mother.transform().position();
    mother.transform().SetPosition({0.0f, at.y, z});
}

Strings TakeMakeoverCues() {
    Strings taken;
    for (const engine::AudioEvent& e : TakeAudioEvents()) {
        if (e.kind != engine::AudioEvent::Kind::OneShot) continue;
        char volume[16];
        std::snprintf(volume, sizeof volume, "%g", static_cast<double>(e.volume));
        taken.push_back("sound " + CueOf(e.clip) + " " + volume);
    }
    if (const ParticleManager* effects = ParticleManager::Instance.get()) {
        for (const ParticleClass* entry : ShownEffects(*effects)) {
            taken.push_back(std::string("particle ") + kEffectNames[static_cast<int>(entry->Type)]);
            entry->particleHolder->SetActive(false);
        }
    }
    return taken;
}

glm::vec3 LastPoofAt() {
    if (const ParticleManager* effects = ParticleManager::Instance.get())
        for (const ParticleClass& entry : effects->particleData)
            if (entry.Type == ParticleType::Poof && entry.particleHolder) return entry.particleHolder->transform().position();
    return glm::vec3(-1000.0f);
}

}  // namespace game::testing
