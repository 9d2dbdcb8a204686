// What plays sound: SDL_mixer on a desktop, NullAudio in tests and headless runs. The Audio
// module decides volumes and which clip a cue means; a backend only plays what it is given.
#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

/// The looping players: background music, and one effect loop (a crying baby, an engine hum).
enum class LoopChannel { Music, Effects };

inline constexpr int kLoopChannelCount = 2;

std::string_view LoopChannelName(LoopChannel channel);

/// Main thread only. Clips passed in outlive the backend (they live in a ClipBank).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// A short name for logs ("sdl_mixer", "null").
    virtual std::string_view Name() const = 0;
    /// Plays `clip` once, over whatever else plays. `volume` 0..1.
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    /// Starts `clip` looping on `channel` from its beginning, replacing what the channel played.
    virtual void PlayLoop(LoopChannel channel, const AudioClip& clip, float volume) = 0;
    /// Changes the volume of the loop on `channel` (kept for the next PlayLoop too).
    virtual void SetLoopVolume(LoopChannel channel, float volume) = 0;
    /// Stops the loop on `channel`; nothing happens when it is silent.
    virtual void StopLoop(LoopChannel channel) = 0;
};

}  // namespace engine
