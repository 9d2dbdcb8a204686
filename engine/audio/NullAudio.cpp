// The recording backend.
#include "engine/audio/NullAudio.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"

namespace engine {

// Turns each playback request into an entry in events_, stamped by Now(), while loops_ holds the
// clip name and level of each channel. Playing and changing a loop go through Record, so the log
// keeps call order and a test can read either the history or the present state. An empty clip name
// in loops_ means the channel is silent.
std::string_view LoopChannelName(LoopChannel channel) { return channel == LoopChannel::Music ? "music" : "effects"; }

NullAudio::NullAudio(Clock clock) : clock_(std::move(clock)) {}

double NullAudio::Now() const {
    if (clock_) return clock_();
    return World::HasCurrent() ? World::Current().time().time : 0.0;
}

void NullAudio::Record(AudioEvent::Kind kind, std::string clip, float volume, bool loop, LoopChannel channel) {
    events_.push_back({kind, std::move(clip), volume, loop, channel, Now()});
}

void NullAudio::PlayOneShot(const AudioClip& clip, float volume) {
    Record(AudioEvent::Kind::OneShot, clip.name, volume, false, LoopChannel::Music);
}

void NullAudio::PlayLoop(LoopChannel channel, const AudioClip& clip, float volume) {
    loops_[static_cast<int>(channel)] = {clip.name, volume};
    Record(AudioEvent::Kind::LoopStart, clip.name, volume, true, channel);
}

void NullAudio::SetLoopVolume(LoopChannel channel, float volume) {
    Loop& loop = loops_[static_cast<int>(channel)];
    loop.volume = volume;
    // Logged even on a silent channel, in which case the event carries an empty clip name.
    Record(AudioEvent::Kind::LoopVolume, loop.clip, volume, true, channel);
}

void NullAudio::StopLoop(LoopChannel channel) {
    Loop& loop = loops_[static_cast<int>(channel)];
    // A second stop in a row finds the name already cleared and adds no event. The event has to be
    // recorded before the clear below, or it would lose the clip's name.
    if (loop.clip.empty()) return;
    Record(AudioEvent::Kind::LoopStop, loop.clip, loop.volume, true, channel);
    loop.clip.clear();
}

std::size_t NullAudio::OneShotCount(std::string_view clip) const {
    return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        return e.kind == AudioEvent::Kind::OneShot && e.clip == clip;
    }));
}

}  // namespace engine
