// A backend that plays nothing and remembers every request, for tests and headless runs.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// One request the backend received.
struct AudioEvent {
    enum class Kind { OneShot, LoopStart, LoopVolume, LoopStop };
    Kind kind = Kind::OneShot;
    std::string clip;      ///< clip name; for LoopVolume and LoopStop the clip the channel had
    float volume = 0;      ///< 0..1 as asked
    bool loop = false;     ///< true for everything on a loop channel
    LoopChannel channel = LoopChannel::Music;  ///< meaningful when `loop`
    double time = 0;       ///< the clock's reading at the request, seconds
};

class NullAudio final : public AudioBackend {
public:
    using Clock = std::function<double()>;

    /// `clock` stamps each event; without one, the current world's game time (0 with no world).
    explicit NullAudio(Clock clock = {});

    std::string_view Name() const override { return "null"; }
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayLoop(LoopChannel channel, const AudioClip& clip, float volume) override;
    void SetLoopVolume(LoopChannel channel, float volume) override;
    void StopLoop(LoopChannel channel) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }
    /// How many one-shots of `clip` were played.
    std::size_t OneShotCount(std::string_view clip) const;
    /// The clip looping on `channel`, or empty when it is silent.
    const std::string& Looping(LoopChannel channel) const { return loops_[static_cast<int>(channel)].clip; }
    /// The volume of `channel`'s loop as last set.
    float LoopVolume(LoopChannel channel) const { return loops_[static_cast<int>(channel)].volume; }

private:
    struct Loop {
        std::string clip;
        float volume = 1;
    };
    double Now() const;
    void Record(AudioEvent::Kind kind, std::string clip, float volume, bool loop, LoopChannel channel);

    Clock clock_;
    std::vector<AudioEvent> events_;
    std::array<Loop, kLoopChannelCount> loops_{};
};

}  // namespace engine
