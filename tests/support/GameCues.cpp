// The services' records, read back.
#include "tests/support/GameCues.h"

#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/platform/Analytics.h"

namespace game::testing {
namespace {

// Turns the records of the audio, particle and analytics services into plain lists that a test can
// compare. The functions whose names begin with Take use up what they report, while the others
// leave the record as it is. TakeCueLines goes through TakeAudioEvents, so after it OneShotSounds
// finds nothing until new sounds play. Reading audio needs the null backend, and the cast in
// Record throws with any other.
engine::NullAudio& Record() { return dynamic_cast<engine::NullAudio&>(engine::Audio::Get().backend()); }

// The sound table plays some cues under a clip bank's own name.
std::string CueOf(const std::string& clip) {
    // Only whole names are mapped: "Pick" becomes "Pick1", while "Pick3" passes through unchanged.
    if (clip == "Curse") return "Curse1";
    if (clip == "Pick") return "Pick1";
    if (clip == "Upgrade") return "MomUpgrade";
    return clip;
}

}  // namespace

// TakeCueLines indexes this table with the numeric value of ParticleType, so the order must follow
// that enum, and a new value needs its name at the matching place.
const char* const kEffectNames[] = {"HeartStream", "Poof", "HeartBrook", "ConfettiBlast", "Rain", "Wind"};

std::string ShortNumber(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::vector<engine::AudioEvent> TakeAudioEvents() {
    // The copy has to be made before Clear, which empties the record.
    std::vector<engine::AudioEvent> taken = Record().events();
    Record().Clear();
    return taken;
}

std::vector<std::string> OneShotSounds() {
    std::vector<std::string> out;
    // The volume is cut, not rounded, to its first three characters: 0.5 prints as "0.500000" and
    // gives "0.5", but 0.78 gives "0.7".
    for (const engine::AudioEvent& e : Record().events())
        if (e.kind == engine::AudioEvent::Kind::OneShot) out.push_back(e.clip + "@" + std::to_string(e.volume).substr(0, 3));
    return out;
}

std::vector<const ParticleClass*> ShownEffects(const ParticleManager& effects) {
    std::vector<const ParticleClass*> shown;
    // The result points into the manager's own table, so it holds only as long as that table is
    // not changed. Entries without a holder are skipped.
    for (const ParticleClass& entry : effects.particleData)
        if (const engine::GameObject* holder = entry.particleHolder.get(); holder && holder->activeSelf())
            shown.push_back(&entry);
    return shown;
}

std::vector<std::string> TakeCueLines() {
    std::vector<std::string> taken;
    // Events of other kinds are removed from the record here too, although they produce no line.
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

std::vector<std::string> RewardedPlacements(engine::Platform& platform) {
    std::vector<std::string> out;
    for (const engine::CustomEvent& e : dynamic_cast<engine::MemoryAnalytics&>(platform.analytics()).customs()) {
        // The size is tested before the second piece is read, so shorter events are skipped
        // without reading past their end.
        if (e.name != "Extras" || e.pieces.size() < 2 || e.pieces[1] != "Reward_Requested") continue;
        for (const auto& [key, value] : e.params)
            if (key == "placement") out.push_back(value);
    }
    return out;
}

}  // namespace game::testing
