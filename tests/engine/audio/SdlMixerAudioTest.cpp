// The SDL_mixer backend on SDL's silent "dummy" driver, and the fall-back to the recording
// backend when no device can be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerAudio.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old, hadPrevious_ = true;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (hadPrevious_) setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string previous_;
    bool hadPrevious_ = false;
};

TEST(SdlMixerAudio, PlaysEveryCueAndLoopOnADevice) {
    AudioDriver driver("dummy");
    testing::LogCapture log;
    auto backend = SdlMixerAudio::OpenOrNull();
    ASSERT_EQ(backend->Name(), "sdl_mixer") << log.Joined();
    // More one-shots than channels: the oldest are cut off, nothing fails.
    for (const auto& clip : SynthesizedCues().clips()) backend->PlayOneShot(*clip, 0.5f);
    const AudioClip& music = *SynthesizedCues().Find("Music");
    backend->PlayLoop(LoopChannel::Music, music, 0.3f);
    backend->SetLoopVolume(LoopChannel::Music, 0);
    backend->PlayLoop(LoopChannel::Music, music, 1);
    backend->StopLoop(LoopChannel::Music);
    backend->StopLoop(LoopChannel::Effects);
    backend->PlayOneShot(AudioClip{"Empty", kCueSampleRate, {}, false}, 1);
    EXPECT_TRUE(log.messages().empty()) << log.Joined();
}

TEST(SdlMixerAudio, NoDeviceFallsBackToTheRecordingBackendWithOneNotice) {
    AudioDriver driver("no-such-driver");
    testing::LogCapture log;
    auto backend = SdlMixerAudio::OpenOrNull();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Name(), "null");
    EXPECT_EQ(log.messages().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("no sound device; playing silent")) << log.Joined();
}

}  // namespace
}  // namespace engine
