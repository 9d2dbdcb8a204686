// Sound data the audio layer plays: mono float samples made in memory at start, and the bank of
// named cues the game asks for ("Win", "Coin", "Music" ...).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// One clip: mono samples in -1..1 at `sampleRate` frames per second.
struct AudioClip {
    std::string name;
    int sampleRate = 0;
    std::vector<float> samples;
    /// Made to repeat without a seam (music, a crying loop).
    bool loops = false;

    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

/// Clips by cue name, with aliases for cues that share a sound. Clip addresses stay valid for the
/// life of the bank, so backends may cache what they built from a clip by its address.
class ClipBank {
public:
    /// Adds or replaces the clip under its name.
    void Add(AudioClip clip);
    /// Makes `alias` find the clip named `target` (which may be added later).
    void AddAlias(std::string alias, std::string target);
    /// The clip for a cue or alias, or null.
    const AudioClip* Find(std::string_view name) const;
    /// Every clip, in the order added (aliases not repeated).
    const std::vector<std::unique_ptr<AudioClip>>& clips() const { return clips_; }

private:
    std::vector<std::unique_ptr<AudioClip>> clips_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::unordered_map<std::string, std::string> aliases_;
};

/// Sample rate of the synthesised cues.
inline constexpr int kCueSampleRate = 22050;

/// Builds every cue the game names, the same samples on every run and machine: ButtonClick, Win,
/// Fail, Music (looping), Pick, Pick1..Pick4, BadPick, Curse, Curse1..Curse4, BabyCry (looping),
/// Upgrade, Coin, Gate, Cheer, Hit, Jump, Money; with BG, BabyCrying and MomUpgrade as aliases.
ClipBank SynthesizeCueClips(int sampleRate = kCueSampleRate);

/// The synthesised bank, built once per process on first use. Safe from any thread.
const ClipBank& SynthesizedCues();

}  // namespace engine
