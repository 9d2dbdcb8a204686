// The sound of a world: cues by name played through the world's backend, with the player's
// sound and music switches and master volumes applied. Game code reaches it through
// Audio::Get() (the current world's), or World::Module<Audio>().
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/WorldModule.h"

namespace engine {

/// What the Audio module handed its backend, as a listener hears it.
struct CuePlayed {
    enum class Kind { OneShot, LoopStart, LoopVolume, LoopStop };
    Kind kind = Kind::OneShot;
    /// Game seconds of the frame.
    double time = 0;
    /// The name the game asked for ("BG"), and the clip that plays it ("Music").
    std::string cue;
    std::string clip;
    /// 0..1 after the switches and master levels: what the speaker gets.
    float volume = 0;
    /// Meaningful for everything but a one-shot.
    LoopChannel channel = LoopChannel::Effects;
};

std::string_view CueKindName(CuePlayed::Kind kind);

class Audio final : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = ModuleSlot::Audio;
    /// Starts with a NullAudio backend and the synthesised cues.
    explicit Audio(World& world);
    ~Audio() override;

    /// The current world's audio. Needs a current world.
    static Audio& Get();

    /// Replaces the backend (stopping nothing on the old one, which is destroyed); null puts
    /// back a fresh NullAudio. Loops that were playing are restarted on the new backend.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    const ClipBank& clips() const { return *clips_; }
    bool HasClip(std::string_view cue) const { return clips_->Find(cue) != nullptr; }

    /// Plays `cue` once at `volume` (0..1) times the sound volume. An unknown cue plays nothing
    /// and is warned about once. Returns whether a clip was found.
    bool PlayOneShot(std::string_view cue, float volume = 1.0f);

    /// Starts `cue` looping on `channel` from its start (a call with the cue already playing
    /// restarts it). `volume` is the loop's own level, scaled by the music volume on the music
    /// channel and by the sound volume on the effects channel. Unknown cues as above.
    bool PlayLoop(LoopChannel channel, std::string_view cue, float volume = 1.0f);
    void StopLoop(LoopChannel channel);
    /// Changes the playing loop's own level.
    void SetLoopVolume(LoopChannel channel, float volume);
    /// The cue the channel loops, or empty.
    const std::string& LoopCue(LoopChannel channel) const { return loops_[Index(channel)].cue; }

    bool PlayMusic(std::string_view cue, float volume = 1.0f) { return PlayLoop(LoopChannel::Music, cue, volume); }
    void StopMusic() { StopLoop(LoopChannel::Music); }

    /// Muted sound silences one-shots and the effects loop; muted music the music loop.
    /// Loops keep running while muted, so unmuting resumes them where they are.
    void SetMuted(bool sound, bool music);
    bool soundMuted() const { return soundMuted_; }
    bool musicMuted() const { return musicMuted_; }
    /// Master levels, clamped to 0..1; 1 by default.
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    float soundVolume() const { return soundVolume_; }
    float musicVolume() const { return musicVolume_; }

    /// Raised for every request that reaches the backend (also at volume 0, and on every
    /// backend, so a machine without sound can still tell what it would have heard).
    Event<const CuePlayed&> played;

private:
    struct Loop {
        std::string cue;
        const AudioClip* clip = nullptr;
        float volume = 1;
    };
    static int Index(LoopChannel c) { return static_cast<int>(c); }
    const AudioClip* Lookup(std::string_view cue);
    float Master(LoopChannel channel) const;
    void RefreshLoopVolumes();
    void Report(CuePlayed::Kind kind, std::string_view cue, const AudioClip& clip, float volume, LoopChannel channel);

    std::unique_ptr<AudioBackend> backend_;
    const ClipBank* clips_;
    std::array<Loop, kLoopChannelCount> loops_{};
    std::unordered_set<std::string> warned_;
    float soundVolume_ = 1;
    float musicVolume_ = 1;
    bool soundMuted_ = false;
    bool musicMuted_ = false;
};

/// Gives `world` its audio backend: a NullAudio when `headless`, else SDL_mixer (itself falling
/// back to NullAudio when no device opens).
void SetupAudio(World& world, bool headless);

}  // namespace engine
