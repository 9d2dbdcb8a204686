// The Audio module: cue lookup, volumes and mutes over a replaceable backend.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <utility>

#include "engine/audio/NullAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Turns cue names into clips and hands them to the backend at a final level: the caller's volume
// times the master level of the channel. A request looks up its cue, calls the backend and then
// reports to the listeners of `played`. Each loop's clip and own level are remembered without the
// master level, so a mute, a master change or a new backend can work out the final level afresh.
std::string_view CueKindName(CuePlayed::Kind kind) {
    switch (kind) {
        case CuePlayed::Kind::OneShot: return "play";
        case CuePlayed::Kind::LoopStart: return "loop";
        case CuePlayed::Kind::LoopVolume: return "loop-volume";
        case CuePlayed::Kind::LoopStop: return "stop";
    }
    return "play";
}

Audio::Audio(World& world)
    : WorldModule(world), backend_(std::make_unique<NullAudio>()), clips_(&SynthesizedCues()) {}

Audio::~Audio() = default;

Audio& Audio::Get() { return World::Current().Module<Audio>(); }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The new backend knows nothing of the running loops, so each one is started again from the
    // remembered clip and level. These restarts are not reported to listeners.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudio>();
    for (int i = 0; i < kLoopChannelCount; ++i) {
        const auto channel = static_cast<LoopChannel>(i);
        if (loops_[i].clip) backend_->PlayLoop(channel, *loops_[i].clip, loops_[i].volume * Master(channel));
    }
}

const AudioClip* Audio::Lookup(std::string_view cue) {
    const AudioClip* clip = clips_->Find(cue);
    // Once per name: a cue asked for every frame must not flood the log.
    if (!clip && warned_.emplace(cue).second) Log::Warning(Concat("audio: no clip for cue '", cue, "'"));
    return clip;
}

float Audio::Master(LoopChannel channel) const {
    // Muting yields 0 but leaves the stored master level alone, so unmuting brings the old level
    // back.
    if (channel == LoopChannel::Music) return musicMuted_ ? 0.0f : musicVolume_;
    return soundMuted_ ? 0.0f : soundVolume_;
}

void Audio::Report(CuePlayed::Kind kind, std::string_view cue, const AudioClip& clip, float volume, LoopChannel channel) {
    // With nobody listening, the two string copies for the event are skipped.
    if (played.listenerCount() == 0) return;
    played.Invoke(CuePlayed{kind, world().time().time, std::string(cue), clip.name, volume, channel});
}

bool Audio::PlayOneShot(std::string_view cue, float volume) {
    const AudioClip* clip = Lookup(cue);
    if (!clip) return false;
    // A volume of 0.5 under a sound volume of 0.8 plays at 0.4. When muted the level is 0, yet the
    // clip still goes to the backend and is reported.
    const float level = std::clamp(volume, 0.0f, 1.0f) * Master(LoopChannel::Effects);
    backend_->PlayOneShot(*clip, level);
    Report(CuePlayed::Kind::OneShot, cue, *clip, level, LoopChannel::Effects);
    return true;
}

bool Audio::PlayLoop(LoopChannel channel, std::string_view cue, float volume) {
    const AudioClip* clip = Lookup(cue);
    // An unknown cue returns before the channel is touched, so the loop already there plays on.
    if (!clip) return false;
    Loop& loop = loops_[Index(channel)];
    loop = {std::string(cue), clip, std::clamp(volume, 0.0f, 1.0f)};
    backend_->PlayLoop(channel, *clip, loop.volume * Master(channel));
    Report(CuePlayed::Kind::LoopStart, loop.cue, *clip, loop.volume * Master(channel), channel);
    return true;
}

void Audio::StopLoop(LoopChannel channel) {
    Loop& loop = loops_[Index(channel)];
    if (!loop.clip) return;
    backend_->StopLoop(channel);
    // Must come before the reset below, which clears the cue and clip this report reads.
    Report(CuePlayed::Kind::LoopStop, loop.cue, *loop.clip, 0.0f, channel);
    loop = {};
}

void Audio::SetLoopVolume(LoopChannel channel, float volume) {
    Loop& loop = loops_[Index(channel)];
    loop.volume = std::clamp(volume, 0.0f, 1.0f);
    // On a silent channel the level is only stored, and the next PlayLoop overwrites it.
    if (!loop.clip) return;
    backend_->SetLoopVolume(channel, loop.volume * Master(channel));
    Report(CuePlayed::Kind::LoopVolume, loop.cue, *loop.clip, loop.volume * Master(channel), channel);
}

// Covers loops only; a one-shot keeps the level it was started with.
void Audio::RefreshLoopVolumes() {
    for (int i = 0; i < kLoopChannelCount; ++i) {
        const auto channel = static_cast<LoopChannel>(i);
        if (!loops_[i].clip) continue;
        backend_->SetLoopVolume(channel, loops_[i].volume * Master(channel));
        Report(CuePlayed::Kind::LoopVolume, loops_[i].cue, *loops_[i].clip, loops_[i].volume * Master(channel), channel);
    }
}

void Audio::SetMuted(bool sound, bool music) {
    soundMuted_ = sound;
    musicMuted_ = music;
    // Both switches are set first, so one pass updates each running loop once.
    RefreshLoopVolumes();
}

void Audio::SetSoundVolume(float volume) {
    soundVolume_ = std::clamp(volume, 0.0f, 1.0f);
    RefreshLoopVolumes();
}

void Audio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    RefreshLoopVolumes();
}

void SetupAudio(World& world, bool headless) {
    world.Module<Audio>().SetBackend(headless ? std::make_unique<NullAudio>() : SdlMixerAudio::OpenOrNull());
}

}  // namespace engine
