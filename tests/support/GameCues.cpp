// The services' records, read back.
#include "tests/support/GameCues.h"

#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/platform/Analytics.h"

namespace game::testing {
namespace {

engine::NullAudio& Record() { return dynamic_cast<engine::NullAudio&>(engine::Audio::Get().backend()); }

}  // namespace

const char* const kEffectNames[] = {"HeartStream", "Poof", "HeartBrook", "ConfettiBlast", "Rain", "Wind"};

std::string ShortNumber(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::vector<engine::AudioEvent> TakeAudioEvents() {
    std::vector<engine::AudioEvent> taken = Record().events();
    Record().Clear();
    return taken;
}

std::vector<std::string> OneShotSounds() {
    std::vector<std::string> out;
    for (const engine::AudioEvent& e : Record().events())
        if (e.kind == engine::AudioEvent::Kind::OneShot) out.push_back(e.clip + "@" + std::to_string(e.volume).substr(0, 3));
    return out;
}

std::vector<const ParticleClass*> ShownEffects(const ParticleManager& effects) {
    std::vector<const ParticleClass*> shown;
    for (const ParticleClass& entry : effects.particleData)
        if (const engine::GameObject* holder = entry.particleHolder.get(); holder && holder->activeSelf())
            shown.push_back(&entry);
    return shown;
}

std::vector<std::string> RewardedPlacements(engine::Platform& platform) {
    std::vector<std::string> out;
    for (const engine::CustomEvent& e : dynamic_cast<engine::MemoryAnalytics&>(platform.analytics()).customs()) {
        if (e.name != "Extras" || e.pieces.size() < 2 || e.pieces[1] != "Reward_Requested") continue;
        for (const auto& [key, value] : e.params)
            if (key == "placement") out.push_back(value);
    }
    return out;
}

}  // namespace game::testing
