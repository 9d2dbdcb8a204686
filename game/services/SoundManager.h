// The game's sound cues by kind: one-shots from a table of entries, the looping background
// music and the looping baby cry. One manager serves the whole run; every volume is multiplied
// by the player's sound switch (GameData::SoundVolume).
//
//   if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::Pick1, 0.5f);
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

enum class SoundType {
    ButtonClick = 0,
    Win = 1,
    Fail = 2,
    BG = 3,
    Pick1 = 4,
    Pick2 = 5,
    Pick3 = 6,
    Pick4 = 7,
    Curse1 = 8,
    Curse2 = 9,
    Curse3 = 10,
    Curse4 = 11,
    BabyCrying = 12,
    MomUpgrade = 13,
};

/// One entry of the sound table.
struct SoundClass {
    SoundType Type = SoundType::ButtonClick;
    /// Cue name in the audio module's clip bank; empty (or unknown) for none.
    std::string clip;
    /// False for 0.1 s after the entry played as a one-shot.
    bool canSound = true;

    static void Reflect(engine::TypeBuilder<SoundClass>& t);
};

/// One of the manager's players: the one-shot player plays cues over each other; a looping
/// player owns one loop channel of the audio module and repeats its clip until stopped.
class AudioPlayer {
public:
    /// No channel: the one-shot player.
    explicit AudioPlayer(std::optional<engine::LoopChannel> channel = std::nullopt) : channel_(channel) {}

    const std::string& clip() const { return clip_; }
    /// Takes effect at the next Play.
    void SetClip(std::string clip) { clip_ = std::move(clip); }
    /// 0..1 before the audio module's own levels. Changes a playing loop at once.
    float volume() const { return volume_; }
    void SetVolume(float volume);

    /// Starts the clip looping from its start (restarting it if it plays). Nothing plays
    /// without a known clip, and the one-shot player does not loop.
    void Play();
    void Stop();
    bool isPlaying() const;
    /// Plays `clip` once at `volume`, over whatever plays.
    void PlayOneShot(const std::string& clip, float volume) const;

private:
    std::optional<engine::LoopChannel> channel_;
    std::string clip_;
    float volume_ = 1.0f;
    std::string playingCue_;  // what this player started on its channel
};

class SoundManager : public engine::Component {
public:
    /// The manager of the run, once one has woken; it survives scene loads.
    static engine::WorldLocal<engine::Ref<SoundManager>> Instance;

    /// The sound table, in lookup order. Several entries of one type take turns.
    std::vector<SoundClass> soundData;
    AudioPlayer OneShotSound;
    AudioPlayer BgSound{engine::LoopChannel::Music};
    AudioPlayer CrySound{engine::LoopChannel::Effects};

    /// Plays the first entry of `type` that has a clip and has not played in the last 0.1 s, at
    /// SoundVolume × `vol`. Nothing when every such entry is resting.
    void PlayOnShot(SoundType type, float vol);
    /// Loops the first entry of `type` on the music player at SoundVolume × `vol`.
    void PlayBG(SoundType type, float vol);
    void StopBG();
    /// Loops the first entry of `type` on the cry player at SoundVolume × `vol`.
    void PlayBabyCry(SoundType type, float vol);
    void StopBabyCry();

    /// The first copy becomes Instance and starts the music (BG at 0.25); later copies go.
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<SoundManager>& t);

private:
    void PlayLoop(AudioPlayer& player, SoundType type, float vol);
};

}  // namespace game
