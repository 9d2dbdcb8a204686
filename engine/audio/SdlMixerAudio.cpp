// SDL_mixer playback. Clips are handed to the mixer as in-memory WAV files, so that SDL converts
// them to whatever rate and format the device opened with.
#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/NullAudio.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Opens the mixer device, turns clips into mixer chunks on first use and plays them on numbered
// channels. The loop channels take numbers 0 and 1, equal to their LoopChannel values, and
// one-shots use the group that starts at 2. Both kinds of playback go through ChunkFor, whose
// cache is keyed by clip address, so a clip must stay at its address while the backend lives.
constexpr int kOneShotGroup = 1;

// Maps 0..1 onto the mixer's integer scale, which ends at 128: 0.5 gives 64, and anything above 1
// is held at 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Writes the low byte first, as WAV requires, whatever the host's byte order: 0x1234 in 2 bytes
// becomes 34 12.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 16-bit mono PCM WAV file of the clip.
std::vector<std::uint8_t> WavBytes(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : {'R', 'I', 'F', 'F'}) out.push_back(static_cast<std::uint8_t>(c));
    // The RIFF size leaves out its own 8 leading bytes, hence 36 rather than the full 44-byte
    // header.
    PutLe(out, 36 + dataBytes, 4);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(static_cast<std::uint8_t>(c));
    PutLe(out, 16, 4);        // fmt chunk size
    PutLe(out, 1, 2);         // PCM
    PutLe(out, 1, 2);         // mono
    PutLe(out, rate, 4);
    PutLe(out, rate * 2, 4);  // bytes per second
    PutLe(out, 2, 2);         // block align
    PutLe(out, 16, 2);        // bits per sample
    for (char c : {'d', 'a', 't', 'a'}) out.push_back(static_cast<std::uint8_t>(c));
    PutLe(out, dataBytes, 4);
    for (float s : clip.samples) {
        // Clamping first keeps the product within 16 bits; a sample of 0.85 becomes 27852.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLe(out, static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

// The sound libraries under SDL write to the process's stderr while they look for a device
// (eight lines of ALSA errors on a machine without sound). What they write meanwhile is kept in
// a file of its own, and given back to stderr only when it was not just the search failing.
class StderrSetAside {
public:
    StderrSetAside() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        aside_ = ::memfd_create("audio-start", MFD_CLOEXEC);
        if (saved_ < 0 || aside_ < 0 || ::dup2(aside_, STDERR_FILENO) < 0) Close();
    }
    ~StderrSetAside() { Restore(); }
    StderrSetAside(const StderrSetAside&) = delete;
    StderrSetAside& operator=(const StderrSetAside&) = delete;

    /// Puts stderr back and returns what was written meanwhile.
    std::string Restore() {
        std::string text;
        if (saved_ < 0) return text;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(aside_, buffer, sizeof buffer, at);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        Close();
        return text;
    }

private:
    void Close() {
        if (saved_ >= 0) ::close(saved_);
        if (aside_ >= 0) ::close(aside_);
        saved_ = aside_ = -1;
    }
    int saved_ = -1;
    int aside_ = -1;
};

}  // namespace

std::unique_ptr<AudioBackend> SdlMixerAudio::OpenOrNull() {
    StderrSetAside quiet;
    std::string error;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
    } else if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const std::string said = quiet.Restore();
    if (!error.empty()) {
        // One line says it all: the game plays on without sound.
        Log::Info("no sound device; playing silent");
        return std::make_unique<NullAudio>();
    }
    if (!said.empty()) std::fputs(said.c_str(), stderr);
    // Loops own the first channels; one-shots share the rest as a group.
    Mix_AllocateChannels(kLoopChannelCount + kOneShotChannels);
    Mix_ReserveChannels(kLoopChannelCount);
    Mix_GroupChannels(kLoopChannelCount, kLoopChannelCount + kOneShotChannels - 1, kOneShotGroup);
    return std::unique_ptr<AudioBackend>(new SdlMixerAudio());
}

SdlMixerAudio::~SdlMixerAudio() {
    // Playback stops before the chunks it reads are freed, and the chunks go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::ChunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.samples.empty() && clip.sampleRate > 0) {
        const std::vector<std::uint8_t> wav = WavBytes(clip);
        // The final 1 makes the mixer close the stream itself. The chunk holds its own converted
        // samples, so wav may go out of scope afterwards.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) Log::Warning(Concat("audio: clip '", clip.name, "' could not be prepared: ", Mix_GetError()));
    }
    // A clip that failed stays null in the cache, so it is reported once and then skipped.
    chunks_.emplace(&clip, chunk);
    return chunk;
}

void SdlMixerAudio::PlayOneShot(const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    // With every one-shot channel busy, the one that has played longest is cut off for the new
    // sound.
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
    if (channel < 0) return;
    // A channel keeps the level of its previous sound, so it is set on each play.
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlMixerAudio::PlayLoop(LoopChannel channel, const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    const int index = static_cast<int>(channel);
    // Halting before the null check means a clip that cannot be prepared leaves silence, not the
    // previous loop.
    Mix_HaltChannel(index);
    if (!chunk) return;
    Mix_Volume(index, MixerVolume(volume));
    Mix_PlayChannel(index, chunk, -1);
}

void SdlMixerAudio::SetLoopVolume(LoopChannel channel, float volume) {
    Mix_Volume(static_cast<int>(channel), MixerVolume(volume));
}

void SdlMixerAudio::StopLoop(LoopChannel channel) { Mix_HaltChannel(static_cast<int>(channel)); }

}  // namespace engine
