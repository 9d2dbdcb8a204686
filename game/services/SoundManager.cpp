// The sound table and the three players over the audio module.
#include "game/services/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflection.h"
#include "game/ads/SingletonX.h"
#include "game/services/Switches.h"

namespace game {
namespace {

// How long an entry rests after a one-shot, so that a burst of picks cannot stack one clip.
constexpr float kRetriggerSeconds = 0.1f;

bool ClipExists(const std::string& clip) { return !clip.empty() && engine::Audio::Get().HasClip(clip); }

float SoundSwitch() { return static_cast<float>(Switches::SoundVolume()); }

}  // namespace

engine::WorldLocal<engine::Ref<SoundManager>> SoundManager::Instance;

// --- players ---

void AudioPlayer::SetVolume(float volume) {
    volume_ = volume;
    if (channel_ && isPlaying()) engine::Audio::Get().SetLoopVolume(*channel_, volume_);
}

void AudioPlayer::Play() {
    if (!channel_) return;
    if (!ClipExists(clip_)) {
        Stop();  // the clip in use was replaced by none
        return;
    }
    if (engine::Audio::Get().PlayLoop(*channel_, clip_, volume_)) playingCue_ = clip_;
}

void AudioPlayer::Stop() {
    if (isPlaying()) engine::Audio::Get().StopLoop(*channel_);
    playingCue_.clear();
}

// The channel belongs to the audio module, so the player only counts as playing while the
// channel still loops what this player started.
bool AudioPlayer::isPlaying() const {
    return channel_ && !playingCue_.empty() && engine::Audio::Get().LoopCue(*channel_) == playingCue_;
}

void AudioPlayer::PlayOneShot(const std::string& clip, float volume) const {
    if (ClipExists(clip)) engine::Audio::Get().PlayOneShot(clip, volume);
}

// --- manager ---

void SoundManager::Awake() {
    if (!ClaimPersistentInstance(Instance.value(), *this)) return;
    for (const SoundClass& entry : soundData)
        if (!entry.clip.empty() && !engine::Audio::Get().HasClip(entry.clip))
            engine::Log::Warning(engine::Concat("SoundManager on '", transform().path(), "': no clip named '", entry.clip,
                                                "'; that entry stays silent"));
    PlayBG(SoundType::BG, 0.25f);
}

// Resting entries wake with routines, which end with the object's activation.
void SoundManager::OnDisable() {
    for (SoundClass& entry : soundData) entry.canSound = true;
}

void SoundManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void SoundManager::PlayOnShot(SoundType type, float vol) {
    for (std::size_t i = 0; i < soundData.size(); ++i) {
        SoundClass& entry = soundData[i];
        if (entry.Type != type || !entry.canSound || !ClipExists(entry.clip)) continue;
        OneShotSound.PlayOneShot(entry.clip, SoundSwitch() * vol);
        entry.canSound = false;
        StartRoutine(engine::Delay(
            [this, i] {
                if (i < soundData.size()) soundData[i].canSound = true;
            },
            kRetriggerSeconds));
        return;
    }
}

void SoundManager::PlayLoop(AudioPlayer& player, SoundType type, float vol) {
    for (const SoundClass& entry : soundData) {
        if (entry.Type != type) continue;
        if (player.clip() != entry.clip) player.SetClip(entry.clip);
        player.SetVolume(SoundSwitch() * vol);
        player.Play();
        return;
    }
}

void SoundManager::PlayBG(SoundType type, float vol) { PlayLoop(BgSound, type, vol); }

void SoundManager::StopBG() {
    if (BgSound.isPlaying()) BgSound.Stop();
}

void SoundManager::PlayBabyCry(SoundType type, float vol) { PlayLoop(CrySound, type, vol); }

void SoundManager::StopBabyCry() {
    if (CrySound.isPlaying()) CrySound.Stop();
}

void SoundClass::Reflect(engine::TypeBuilder<SoundClass>& t) {
    t.Field("Type", &SoundClass::Type).Field("clip", &SoundClass::clip).Field("canSound", &SoundClass::canSound);
}

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
    t.Field("soundData", &SoundManager::soundData)
        .Method("StopBG", &SoundManager::StopBG)
        .Method("StopBabyCry", &SoundManager::StopBabyCry);
}

}  // namespace game
