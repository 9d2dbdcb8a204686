// The runner's cue hooks and their engine defaults.
#include "game/runner/RunnerCues.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Platform.h"
#include "game/core/GameData.h"

namespace game {
namespace {

void EngineVibrate(int milliseconds) {
    if (GameData::Vibration() == 1) engine::Platform::Get().vibrator().Vibrate(milliseconds);
}

void EnginePlaySound(std::string_view sound, float volume) {
    engine::Audio::Get().PlayOneShot(sound, volume * static_cast<float>(GameData::SoundVolume()));
}

}  // namespace

std::function<void(int)> RunnerCues::vibrate = EngineVibrate;
std::function<void(std::string_view, float)> RunnerCues::playSound = EnginePlaySound;

void RunnerCues::UseEngineDefaults() {
    vibrate = EngineVibrate;
    playSound = EnginePlaySound;
}

}  // namespace game
