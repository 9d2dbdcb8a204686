// The desktop backend: SDL_mixer with one channel per loop and a pool for one-shots.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudio final : public AudioBackend {
public:
    /// Channels for one-shots; when all are busy the oldest one is cut off.
    static constexpr int kOneShotChannels = 14;

    /// Opens the default audio device. When there is none (CI, a headless box, SDL_AUDIODRIVER
    /// naming a missing driver) logs one info line and returns a NullAudio instead; never null.
    static std::unique_ptr<AudioBackend> OpenOrNull();

    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    std::string_view Name() const override { return "sdl_mixer"; }
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayLoop(LoopChannel channel, const AudioClip& clip, float volume) override;
    void SetLoopVolume(LoopChannel channel, float volume) override;
    void StopLoop(LoopChannel channel) override;

private:
    SdlMixerAudio() = default;
    // The mixer's copy of a clip in the device format, made on first play and kept.
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
};

}  // namespace engine
