// The Audio module over the recording backend: what a cue plays, at which volume and when, what
// the sound and music switches do to it, and how unknown cues are reported.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Drives the Audio module with cue names and inspects what reaches a NullAudio backend, which
// records requests instead of playing them. Audio resolves a cue to a clip, scales its volume by
// the master levels and switches, and forwards the result; the backend exposes one-shots through
// its event list and loops through their current clip and volume per channel. The fixture hands
// the backend over to Audio but keeps a plain pointer for looking inside.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        auto backend = std::make_unique<NullAudio>();
        // The pointer is taken before the move empties the unique_ptr. Audio owns the backend from
        // then on, so the pointer must not be used once another backend has been set.
        null = backend.get();
        audio.SetBackend(std::move(backend));
    }

    testing::TestWorld test;
    // Initialised from test, so test has to stay declared above it.
    Audio& audio = test.world().Module<Audio>();
    NullAudio* null = nullptr;
};

TEST_F(AudioTest, ACueIsRecordedWithItsClipVolumeAndGameTime) {
    // Thirty steps at 60 per second bring the game time to 0.5, the stamp expected below.
    test.Step(30);
    EXPECT_TRUE(audio.PlayOneShot("Win", 0.5f));
    ASSERT_EQ(null->events().size(), 1u);
    const AudioEvent& e = null->events()[0];
    EXPECT_EQ(e.kind, AudioEvent::Kind::OneShot);
    EXPECT_EQ(e.clip, "Win");
    EXPECT_FLOAT_EQ(e.volume, 0.5f);
    EXPECT_FALSE(e.loop);
    EXPECT_NEAR(e.time, 0.5, 1e-6) << "stamped with the game time of the frame";

    // The checks on e come first, since playing more cues may grow the list it refers into.
    audio.PlayOneShot("Win");
    audio.PlayOneShot("Coin");
    EXPECT_EQ(null->OneShotCount("Win"), 2u);
    EXPECT_EQ(null->OneShotCount("Coin"), 1u);
}

TEST_F(AudioTest, TheGamesOwnCueNamesFindTheirClips) {
    // The backend sees the resolved clip name, while LoopCue gives back the name the caller used:
    // BG plays the clip Music.
    audio.PlayMusic("BG", 0.25f);
    EXPECT_EQ(null->Looping(LoopChannel::Music), "Music");
    EXPECT_EQ(audio.LoopCue(LoopChannel::Music), "BG");
    audio.PlayLoop(LoopChannel::Effects, "BabyCrying");
    EXPECT_EQ(null->Looping(LoopChannel::Effects), "BabyCry");
    audio.PlayOneShot("MomUpgrade");
    EXPECT_EQ(null->OneShotCount("Upgrade"), 1u);
}

TEST_F(AudioTest, AnUnknownCuePlaysNothingAndIsWarnedAboutOncePerName) {
    // Four refused calls over two names must give two messages, so the one-shot and music paths
    // share the record of names already reported.
    testing::LogCapture log;
    EXPECT_FALSE(audio.PlayOneShot("Kaboom"));
    EXPECT_FALSE(audio.PlayOneShot("Kaboom"));
    EXPECT_FALSE(audio.PlayMusic("Kaboom"));
    EXPECT_FALSE(audio.PlayOneShot("Fizz"));
    EXPECT_TRUE(null->events().empty()) << "an unknown cue reached the backend";
    EXPECT_EQ(audio.LoopCue(LoopChannel::Music), "");
    ASSERT_EQ(log.messages().size(), 2u) << log.Joined();
    EXPECT_TRUE(log.Contains("'Kaboom'"));
    EXPECT_TRUE(log.Contains("'Fizz'"));
}

TEST_F(AudioTest, SwitchesAndMasterVolumesScaleWhatIsPlayed) {
    struct Case {
        const char* what;
        float soundVolume, musicVolume;
        bool soundMuted, musicMuted;
        float oneShot, music, effectsLoop;  // backend volumes for a cue at 0.5 and loops at 0.5
    };
    // The backend volume is the cue's own volume times the master level, with the master held to
    // at most 1 and a muted group giving 0. Half sound gives 0.5 * 0.5 = 0.25, and a master of 3
    // still gives 0.5. The effects loop follows the sound settings, not the music ones.
    const Case cases[] = {
        {"all on", 1, 1, false, false, 0.5f, 0.5f, 0.5f},
        {"sound muted", 1, 1, true, false, 0, 0.5f, 0},
        {"music muted", 1, 1, false, true, 0.5f, 0, 0.5f},
        {"half sound", 0.5f, 1, false, false, 0.25f, 0.5f, 0.25f},
        {"music at 0 (the settings switch)", 1, 0, false, false, 0.5f, 0, 0.5f},
        {"volumes above 1 are clamped", 3, 3, false, false, 0.5f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio.SetSoundVolume(c.soundVolume);
        audio.SetMusicVolume(c.musicVolume);
        audio.SetMuted(c.soundMuted, c.musicMuted);
        audio.PlayMusic("Music", 0.5f);
        audio.PlayLoop(LoopChannel::Effects, "BabyCry", 0.5f);
        // Drops the requests made by starting the loops, so the one-shot is the first event. The
        // loop volumes are read afterwards, so clearing the events must leave the loop state
        // alone.
        null->Clear();
        audio.PlayOneShot("Pick1", 0.5f);
        ASSERT_EQ(null->events().size(), 1u);
        EXPECT_FLOAT_EQ(null->events()[0].volume, c.oneShot);
        EXPECT_FLOAT_EQ(null->LoopVolume(LoopChannel::Music), c.music);
        EXPECT_FLOAT_EQ(null->LoopVolume(LoopChannel::Effects), c.effectsLoop);
    }
}

TEST_F(AudioTest, MutingKeepsLoopsRunningAndUnmutingRestoresTheirLevel) {
    audio.PlayMusic("Music", 0.25f);
    audio.SetMuted(false, true);
    EXPECT_EQ(null->Looping(LoopChannel::Music), "Music") << "muting stopped the music instead of silencing it";
    EXPECT_FLOAT_EQ(null->LoopVolume(LoopChannel::Music), 0);
    audio.SetMuted(false, false);
    EXPECT_FLOAT_EQ(null->LoopVolume(LoopChannel::Music), 0.25f);

    audio.StopMusic();
    EXPECT_EQ(null->Looping(LoopChannel::Music), "");
    EXPECT_EQ(null->events().back().kind, AudioEvent::Kind::LoopStop);
    // From here the channel is silent, so another stop or a volume change must leave the event
    // count as it is.
    const auto count = null->events().size();
    audio.StopMusic();
    audio.SetLoopVolume(LoopChannel::Music, 1);
    EXPECT_EQ(null->events().size(), count) << "a silent channel still sent requests";
}

TEST_F(AudioTest, ANewBackendPicksUpTheLoopsThatWerePlaying) {
    audio.PlayMusic("Music", 0.5f);
    // The loop now plays at 0.5 * 0.5 = 0.25. The new backend must receive that scaled level
    // together with the clip, and nothing for the effects channel, which had no loop.
    audio.SetMusicVolume(0.5f);
    auto next = std::make_unique<NullAudio>();
    NullAudio* second = next.get();
    audio.SetBackend(std::move(next));
    EXPECT_EQ(second->Looping(LoopChannel::Music), "Music");
    EXPECT_FLOAT_EQ(second->LoopVolume(LoopChannel::Music), 0.25f);
    EXPECT_EQ(second->Looping(LoopChannel::Effects), "");
}

TEST(AudioSetup, HeadlessWorldsGetTheRecordingBackend) {
    testing::TestWorld test;
    SetupAudio(test.world(), true);
    EXPECT_EQ(Audio::Get().backend().Name(), "null");
}

}  // namespace
}  // namespace engine
