// Reading back the makeover cues.
#include "tests/game/levels/makeover/MakeoverCues.h"

#include <cstdio>

#include "engine/core/Transform.h"
#include "game/services/ParticleManager.h"
#include "tests/support/GameCues.h"

namespace game::testing {
namespace {

// Turns the sounds played and the effects shown into plain strings that a test can compare.
// TakeMakeoverCues lists one-shot sounds first and then effects, switching each effect off as it
// is reported, while LastPoofAt only reads a position and changes nothing. Effect names are looked
// up by the numeric value of ParticleType, so this array must keep the order of that enum and
// cover each type that can be shown.
const char* const kEffectNames[] = {"HeartStream", "Poof", "HeartBrook", "ConfettiBlast", "Rain", "Wind"};

// The sound table plays some cues under either of two clips, or under the clip bank's own name.
std::string CueOf(const std::string& clip) {
    if (clip == "Curse") return "Curse1";
    if (clip == "Pick") return "Pick1";
    if (clip == "Upgrade") return "MomUpgrade";
    return clip;
}

}  // namespace

Strings TakeMakeoverCues() {
    Strings taken;
    for (const engine::AudioEvent& e : TakeAudioEvents()) {
        if (e.kind != engine::AudioEvent::Kind::OneShot) continue;
        char volume[16];
        // %g drops trailing zeros, so a volume of 1.0 reads "1" and 0.5 reads "0.5".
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
