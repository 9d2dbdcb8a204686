/*
 * Compares the platform's reported memory with a fixed limit, and plays a one-shot cue whose
 * loudness follows the current sound setting.
 */
#include "game/meta/MetaDevice.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Platform.h"
#include "game/core/GameData.h"

namespace game {

namespace {
constexpr int kLowMemoryMb = 2048;
}

bool IsLowMemoryDevice() { return engine::Platform::Get().systemInfo().SystemMemoryMb() <= kLowMemoryMb; }

void PlayCoinPickCue() { engine::Audio::Get().PlayOneShot("Pick1", 0.5f * static_cast<float>(GameData::SoundVolume())); }

}  // namespace game
