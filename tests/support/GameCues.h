// Reading back in a test what the game asked of its services: the null audio backend's record,
// the effects the particle manager shows, and the rewarded ads asked for.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/NullAudio.h"
#include "engine/platform/Platform.h"
#include "game/services/ParticleManager.h"

namespace game::testing {

/// The audio events since the last take; the record then forgets them.
std::vector<engine::AudioEvent> TakeAudioEvents();
/// One-shot sounds in the record as "clip@volume" with one decimal ("Pick1@0.5").
std::vector<std::string> OneShotSounds();
/// The entries of `effects` whose copy is showing now, in the table's order.
std::vector<const ParticleClass*> ShownEffects(const ParticleManager& effects);
/// ParticleType values by name, by value.
extern const char* const kEffectNames[];
/// A number as a test prints it: shortest form ("0.5", "1", "0.811765").
std::string ShortNumber(float v);
/// What was heard and shown since the last take, for the level-kind tests: one-shot sounds by
/// their cue ("sound Pick3 1", "sound Curse1 0.5"), then the effects shown ("particle Poof"), which
/// are hidden again so that the next take sees only new ones.
std::vector<std::string> TakeCueLines();
/// Rewarded ads asked for so far, by placement, from the analytics record.
std::vector<std::string> RewardedPlacements(engine::Platform& platform);

}  // namespace game::testing
