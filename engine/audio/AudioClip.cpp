// The clip bank and the synthesis of every cue: tones, glides, filtered noise and a short looping
// tune, built from a fixed recipe and a fixed noise seed so that every run sounds the same.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/Random.h"

namespace engine {

void ClipBank::Add(AudioClip clip) {
    auto it = byName_.find(clip.name);
    if (it != byName_.end()) {
        *clips_[it->second] = std::move(clip);
        return;
    }
    byName_.emplace(clip.name, clips_.size());
    clips_.push_back(std::make_unique<AudioClip>(std::move(clip)));
}

void ClipBank::AddAlias(std::string alias, std::string target) { aliases_[std::move(alias)] = std::move(target); }

const AudioClip* ClipBank::Find(std::string_view name) const {
    std::string key(name);
    if (auto alias = aliases_.find(key); alias != aliases_.end()) key = alias->second;
    auto it = byName_.find(key);
    return it == byName_.end() ? nullptr : clips_[it->second].get();
}

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Peak level every clip is scaled to: loud enough, with headroom for a few overlapping cues.
constexpr float kPeak = 0.85f;

enum class Wave { Sine, Square, Triangle, Saw };

float Oscillate(Wave wave, float phase) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        // A rounded square: the hard one sounds harsh at these low sample rates.
        case Wave::Square: return std::tanh(4.0f * std::sin(kTwoPi * phase));
        case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Saw: return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

float Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

struct Envelope {
    float attack = 0.005f;  ///< seconds to full level
    float decay = 0.0f;     ///< time constant of the exponential fall, seconds; 0 holds the level
    float release = 0.01f;  ///< seconds of fade at the end, so notes never end in a click
};

float EnvelopeAt(const Envelope& e, float t, float duration) {
    float level = e.attack > 0 ? std::min(1.0f, t / e.attack) : 1.0f;
    if (e.decay > 0) level *= std::exp(-t / e.decay);
    if (e.release > 0) level *= std::clamp((duration - t) / e.release, 0.0f, 1.0f);
    return level;
}

struct Tone {
    float start = 0;        ///< seconds into the clip
    float duration = 0.1f;  ///< seconds
    float from = 440;       ///< Hz at the start
    float to = 0;           ///< Hz at the end (exponential glide); 0 keeps `from`
    Wave wave = Wave::Sine;
    float amplitude = 1;
    Envelope envelope{};
    float vibratoDepth = 0;  ///< fraction of the frequency
    float vibratoRate = 6;   ///< Hz
    float overtones = 0;     ///< level of the 2nd and (half of it) the 3rd harmonic, for a voice
};

class Synth {
public:
    explicit Synth(int rate) : rate_(rate) {}

    void Add(const Tone& tone) {
        const std::size_t first = Index(tone.start);
        const std::size_t count = Index(tone.duration);
        Reserve(first + count);
        const float to = tone.to > 0 ? tone.to : tone.from;
        float phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / rate_;
            float f = tone.from * std::pow(to / tone.from, t / tone.duration);
            if (tone.vibratoDepth > 0) f *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t);
            phase += f / rate_;
            phase -= std::floor(phase);
            float v = Oscillate(tone.wave, phase);
            if (tone.overtones > 0) {
                v += tone.overtones * std::sin(kTwoPi * std::fmod(2 * phase, 1.0f)) +
                     0.5f * tone.overtones * std::sin(kTwoPi * std::fmod(3 * phase, 1.0f));
            }
            samples_[first + i] += tone.amplitude * EnvelopeAt(tone.envelope, t, tone.duration) * v;
        }
    }

    /// Noise through a one-pole low-pass whose cutoff glides from `cutoffFrom` to `cutoffTo` Hz;
    /// `highPass` removes what a second low-pass at that cutoff keeps, for a band of noise.
    void Noise(float start, float duration, float amplitude, Envelope envelope, float cutoffFrom, float cutoffTo,
               float highPass = 0) {
        const std::size_t first = Index(start);
        const std::size_t count = Index(duration);
        Reserve(first + count);
        float low = 0, lower = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / rate_;
            const float cutoff = cutoffFrom * std::pow(cutoffTo / cutoffFrom, t / duration);
            const float a = 1.0f - std::exp(-kTwoPi * cutoff / rate_);
            const float white = noise_.Range(-1.0f, 1.0f);
            low += a * (white - low);
            float v = low;
            if (highPass > 0) {
                lower += (1.0f - std::exp(-kTwoPi * highPass / rate_)) * (low - lower);
                v = low - lower;
            }
            samples_[first + i] += amplitude * EnvelopeAt(envelope, t, duration) * v;
        }
    }

    /// Multiplies a stretch by a slow wobble: crowds and cries swell and fall.
    void Wobble(float start, float duration, float rate, float depth) {
        const std::size_t first = Index(start);
        const std::size_t count = std::min(Index(duration), samples_.size() - std::min(first, samples_.size()));
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / rate_;
            const float w = 0.5f * (std::sin(kTwoPi * rate * t) + std::sin(kTwoPi * rate * 1.7f * t + 1.3f));
            samples_[first + i] *= 1.0f - depth * 0.5f * (1.0f - w);
        }
    }

    RandomGenerator& random() { return noise_; }

    AudioClip Finish(std::string name, bool loops = false, float length = 0) {
        if (length > 0) samples_.resize(Index(length), 0.0f);
        float peak = 0;
        for (float s : samples_) peak = std::max(peak, std::fabs(s));
        if (peak > 0)
            for (float& s : samples_) s *= kPeak / peak;
        AudioClip clip{std::move(name), rate_, std::move(samples_), loops};
        samples_.clear();
        return clip;
    }

private:
    std::size_t Index(float seconds) const { return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0f) * rate_)); }
    void Reserve(std::size_t n) {
        if (samples_.size() < n) samples_.resize(n, 0.0f);
    }

    int rate_;
    std::vector<float> samples_;
    RandomGenerator noise_{0x5eed'a0d1'0ULL};
};

// Notes one after another: `notes` are MIDI numbers, each `step` seconds apart, the last held.
void Arpeggio(Synth& s, std::initializer_list<int> notes, float step, float last, Wave wave, float decay) {
    float t = 0;
    std::size_t i = 0;
    for (int note : notes) {
        const bool isLast = ++i == notes.size();
        s.Add({.start = t, .duration = isLast ? last : step * 1.6f, .from = Midi(note), .wave = wave,
               .amplitude = 0.6f, .envelope = {.attack = 0.004f, .decay = isLast ? decay * 2 : decay, .release = 0.03f}});
        t += step;
    }
}

AudioClip ButtonClick(int rate) {
    Synth s(rate);
    s.Add({.duration = 0.045f, .from = 1500, .to = 900, .envelope = {.attack = 0.001f, .decay = 0.012f}});
    s.Noise(0, 0.012f, 0.3f, {.attack = 0.0005f, .decay = 0.003f}, 6000, 3000);
    return s.Finish("ButtonClick");
}

AudioClip Win(int rate) {
    Synth s(rate);
    Arpeggio(s, {72, 76, 79, 84}, 0.11f, 0.6f, Wave::Triangle, 0.15f);
    Arpeggio(s, {60, 64, 67, 72}, 0.11f, 0.6f, Wave::Sine, 0.2f);
    s.Noise(0.33f, 0.5f, 0.15f, {.attack = 0.01f, .decay = 0.15f}, 8000, 4000, 3000);
    return s.Finish("Win");
}

AudioClip Fail(int rate) {
    Synth s(rate);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        s.Add({.start = 0.22f * i, .duration = 0.2f, .from = Midi(notes[i]), .wave = Wave::Square, .amplitude = 0.5f,
               .envelope = {.attack = 0.01f, .release = 0.04f}});
    s.Add({.start = 0.66f, .duration = 0.7f, .from = Midi(64), .to = Midi(52), .wave = Wave::Square, .amplitude = 0.5f,
           .envelope = {.attack = 0.01f, .release = 0.2f}, .vibratoDepth = 0.02f, .vibratoRate = 5});
    return s.Finish("Fail");
}

// Four bars at 120 beats a minute over C, Am, F, G: bass on the beats, a melody in eighths and a
// soft hat on the off-beats. Every note ends inside the loop, so the seam is silent.
AudioClip Music(int rate) {
    Synth s(rate);
    constexpr float beat = 0.5f;
    const int roots[] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int pattern[8] = {0, 1, 2, 1, 2, 0, 1, 2};
    for (int bar = 0; bar < 4; ++bar) {
        const float barStart = bar * 4 * beat;
        for (int b = 0; b < 4; ++b)
            s.Add({.start = barStart + b * beat, .duration = beat * 0.9f, .from = Midi(roots[bar]), .wave = Wave::Triangle,
                   .amplitude = 0.5f, .envelope = {.attack = 0.01f, .decay = 0.35f, .release = 0.05f}});
        for (int e = 0; e < 8; ++e) {
            const int note = chords[bar][pattern[e]] + ((e == 4 && bar % 2 == 1) ? 12 : 0);
            s.Add({.start = barStart + e * beat / 2, .duration = beat / 2 * 0.85f, .from = Midi(note + 12), .wave = Wave::Square,
                   .amplitude = 0.18f, .envelope = {.attack = 0.005f, .decay = 0.12f, .release = 0.03f}});
            if (e % 2 == 1)
                s.Noise(barStart + e * beat / 2, 0.05f, 0.08f, {.attack = 0.001f, .decay = 0.015f}, 9000, 7000, 5000);
        }
    }
    return s.Finish("Music", true, 16 * beat);
}

AudioClip Pick(int rate, std::string name, int variant) {
    Synth s(rate);
    switch (variant) {
        case 0:  // a bright upward blip
            s.Add({.duration = 0.14f, .from = 700, .to = 1400, .envelope = {.attack = 0.003f, .decay = 0.06f}});
            break;
        case 1:  // two quick notes
            s.Add({.duration = 0.07f, .from = Midi(88), .wave = Wave::Square, .amplitude = 0.5f, .envelope = {.decay = 0.04f}});
            s.Add({.start = 0.07f, .duration = 0.12f, .from = Midi(95), .wave = Wave::Square, .amplitude = 0.5f,
                   .envelope = {.decay = 0.05f}});
            break;
        case 2:  // a higher, longer swoop
            s.Add({.duration = 0.2f, .from = 900, .to = 2200, .wave = Wave::Triangle, .envelope = {.decay = 0.08f}});
            break;
        case 3:  // a pop: a puff of noise over a low thump
            s.Noise(0, 0.08f, 0.8f, {.attack = 0.001f, .decay = 0.02f}, 3000, 800);
            s.Add({.duration = 0.12f, .from = 260, .to = 120, .envelope = {.attack = 0.002f, .decay = 0.04f}});
            break;
        default:  // a sparkle of three high notes
            for (int i = 0; i < 3; ++i)
                s.Add({.start = 0.05f * i, .duration = 0.15f, .from = Midi(84 + 4 * i), .amplitude = 0.6f,
                       .envelope = {.decay = 0.05f}, .overtones = 0.3f});
            break;
    }
    return s.Finish(std::move(name));
}

AudioClip Curse(int rate, std::string name, int variant) {
    Synth s(rate);
    switch (variant) {
        case 0:  // a buzzy fall
            s.Add({.duration = 0.28f, .from = 320, .to = 140, .wave = Wave::Saw, .amplitude = 0.6f,
                   .envelope = {.attack = 0.005f, .release = 0.06f}});
            break;
        case 1:  // wah-wah: two falling steps
            s.Add({.duration = 0.2f, .from = Midi(58), .to = Midi(57), .wave = Wave::Square, .amplitude = 0.5f,
                   .envelope = {.attack = 0.02f, .release = 0.05f}});
            s.Add({.start = 0.2f, .duration = 0.35f, .from = Midi(55), .to = Midi(53), .wave = Wave::Square, .amplitude = 0.5f,
                   .envelope = {.attack = 0.02f, .release = 0.12f}, .vibratoDepth = 0.03f});
            break;
        case 2:  // crunch: breaking
            s.Noise(0, 0.3f, 1.0f, {.attack = 0.002f, .decay = 0.08f}, 2500, 400);
            s.Add({.duration = 0.18f, .from = 140, .to = 60, .amplitude = 0.7f, .envelope = {.attack = 0.002f, .decay = 0.06f}});
            break;
        case 3:  // bonk
            s.Add({.duration = 0.22f, .from = 420, .to = 180, .wave = Wave::Triangle, .envelope = {.attack = 0.001f, .decay = 0.07f}});
            s.Noise(0, 0.03f, 0.4f, {.attack = 0.0005f, .decay = 0.008f}, 5000, 2000);
            break;
        case 4:  // a low descending drone
            s.Add({.duration = 0.45f, .from = 200, .to = 90, .wave = Wave::Saw, .amplitude = 0.5f,
                   .envelope = {.attack = 0.01f, .release = 0.1f}, .vibratoDepth = 0.04f, .vibratoRate = 9});
            break;
        default:  // a sad falling semitone
            s.Add({.duration = 0.18f, .from = Midi(64), .wave = Wave::Triangle, .envelope = {.attack = 0.01f, .release = 0.04f}});
            s.Add({.start = 0.18f, .duration = 0.4f, .from = Midi(63), .wave = Wave::Triangle,
                   .envelope = {.attack = 0.01f, .decay = 0.3f, .release = 0.08f}});
            break;
    }
    return s.Finish(std::move(name));
}

// Two wailing syllables with a voice-like set of harmonics and a quiver, then a breath.
AudioClip BabyCry(int rate) {
    Synth s(rate);
    s.Add({.start = 0.0f, .duration = 0.55f, .from = 470, .to = 640, .amplitude = 0.6f,
           .envelope = {.attack = 0.05f, .release = 0.15f}, .vibratoDepth = 0.03f, .vibratoRate = 7, .overtones = 0.6f});
    s.Add({.start = 0.65f, .duration = 0.7f, .from = 620, .to = 430, .amplitude = 0.6f,
           .envelope = {.attack = 0.04f, .release = 0.25f}, .vibratoDepth = 0.04f, .vibratoRate = 6, .overtones = 0.6f});
    s.Noise(0.0f, 1.35f, 0.05f, {.attack = 0.05f, .release = 0.2f}, 4000, 3000, 1500);
    return s.Finish("BabyCry", true, 1.7f);
}

AudioClip Upgrade(int rate) {
    Synth s(rate);
    const int notes[] = {67, 72, 76, 79};
    for (int i = 0; i < 3; ++i)
        s.Add({.start = 0.09f * i, .duration = 0.1f, .from = Midi(notes[i]), .wave = Wave::Square, .amplitude = 0.45f,
               .envelope = {.attack = 0.003f, .release = 0.02f}});
    s.Add({.start = 0.3f, .duration = 0.75f, .from = Midi(84), .wave = Wave::Square, .amplitude = 0.45f,
           .envelope = {.attack = 0.005f, .decay = 0.5f, .release = 0.15f}, .vibratoDepth = 0.01f});
    s.Add({.start = 0.3f, .duration = 0.75f, .from = Midi(76), .wave = Wave::Triangle, .amplitude = 0.4f,
           .envelope = {.attack = 0.005f, .decay = 0.5f, .release = 0.15f}});
    return s.Finish("Upgrade");
}

AudioClip Coin(int rate) {
    Synth s(rate);
    s.Add({.duration = 0.07f, .from = Midi(83), .wave = Wave::Square, .amplitude = 0.5f, .envelope = {.release = 0.005f}});
    s.Add({.start = 0.07f, .duration = 0.25f, .from = Midi(88), .wave = Wave::Square, .amplitude = 0.5f,
           .envelope = {.decay = 0.1f, .release = 0.03f}});
    return s.Finish("Coin");
}

AudioClip Gate(int rate) {
    Synth s(rate);
    s.Noise(0, 0.45f, 1.0f, {.attack = 0.12f, .release = 0.2f}, 400, 5000, 200);
    return s.Finish("Gate");
}

AudioClip Cheer(int rate) {
    Synth s(rate);
    s.Noise(0, 1.3f, 1.0f, {.attack = 0.1f, .release = 0.5f}, 2500, 1800, 500);
    s.Wobble(0, 1.3f, 5.0f, 0.6f);
    // A few voices whooping on top, placed by the synth's own fixed generator.
    for (int i = 0; i < 5; ++i) {
        const float start = s.random().Range(0.0f, 0.6f);
        const float from = s.random().Range(450.0f, 700.0f);
        s.Add({.start = start, .duration = 0.35f, .from = from, .to = from * 1.6f, .amplitude = 0.15f,
               .envelope = {.attack = 0.03f, .release = 0.12f}, .overtones = 0.4f});
    }
    return s.Finish("Cheer");
}

AudioClip Hit(int rate) {
    Synth s(rate);
    s.Add({.duration = 0.18f, .from = 160, .to = 45, .envelope = {.attack = 0.001f, .decay = 0.06f}});
    s.Noise(0, 0.04f, 0.6f, {.attack = 0.0005f, .decay = 0.01f}, 4000, 1500);
    return s.Finish("Hit");
}

AudioClip Jump(int rate) {
    Synth s(rate);
    s.Add({.duration = 0.25f, .from = 220, .to = 760, .wave = Wave::Square, .amplitude = 0.5f,
           .envelope = {.attack = 0.005f, .release = 0.05f}});
    return s.Finish("Jump");
}

// A cash register: the drawer's clack, then the bell.
AudioClip Money(int rate) {
    Synth s(rate);
    s.Noise(0, 0.06f, 0.8f, {.attack = 0.001f, .decay = 0.015f}, 3500, 1200);
    s.Add({.start = 0.06f, .duration = 0.5f, .from = 2093, .amplitude = 0.5f, .envelope = {.attack = 0.002f, .decay = 0.15f}});
    s.Add({.start = 0.06f, .duration = 0.5f, .from = 3136, .amplitude = 0.3f, .envelope = {.attack = 0.002f, .decay = 0.1f}});
    return s.Finish("Money");
}

}  // namespace

ClipBank SynthesizeCueClips(int sampleRate) {
    ClipBank bank;
    bank.Add(ButtonClick(sampleRate));
    bank.Add(Win(sampleRate));
    bank.Add(Fail(sampleRate));
    bank.Add(Music(sampleRate));
    bank.Add(Pick(sampleRate, "Pick", 0));
    for (int i = 1; i <= 4; ++i) bank.Add(Pick(sampleRate, "Pick" + std::to_string(i), i));
    bank.Add(Curse(sampleRate, "BadPick", 0));
    bank.Add(Curse(sampleRate, "Curse", 1));
    for (int i = 1; i <= 4; ++i) bank.Add(Curse(sampleRate, "Curse" + std::to_string(i), i + 1));
    bank.Add(BabyCry(sampleRate));
    bank.Add(Upgrade(sampleRate));
    bank.Add(Coin(sampleRate));
    bank.Add(Gate(sampleRate));
    bank.Add(Cheer(sampleRate));
    bank.Add(Hit(sampleRate));
    bank.Add(Jump(sampleRate));
    bank.Add(Money(sampleRate));
    // The game's sound table names some cues differently.
    bank.AddAlias("BG", "Music");
    bank.AddAlias("BabyCrying", "BabyCry");
    bank.AddAlias("MomUpgrade", "Upgrade");
    return bank;
}

const ClipBank& SynthesizedCues() {
    static const ClipBank bank = SynthesizeCueClips();
    return bank;
}

}  // namespace engine
