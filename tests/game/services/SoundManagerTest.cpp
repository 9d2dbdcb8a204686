// The sound manager over the recording audio backend: the re-trigger guard and rotation of
// one-shots, the music and cry loops, the sound switch, and one manager per run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "game/core/GameData.h"
#include "game/services/SoundManager.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;
using engine::AudioEvent;
using engine::LoopChannel;

// Checks the manager by what reaches the recording backend: the one-shots, the clip looping on
// each channel and its volume. Make fills in the clip table before the manager wakes, and waking
// with a BG entry already starts the music, so tests that care only about their own calls clear
// the event list first. The first manager holds Instance and survives scene loads, so a test that
// goes through several cases destroys each manager before making the next, which would otherwise
// give way as a copy.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManager& Make(std::vector<SoundClass> table, const std::string& name = "Sound") {
        // The table is moved out of the capture, which works because AddWoken calls the setup
        // once.
        return AddWoken<SoundManager>(tw, name, [&](SoundManager& m) { m.soundData = std::move(table); });
    }
    engine::NullAudio& backend() { return dynamic_cast<engine::NullAudio&>(engine::Audio::Get().backend()); }
    // "clip@volume" of every one-shot so far.
    Strings OneShots() {
        Strings out;
        for (const AudioEvent& e : backend().events())
            if (e.kind == AudioEvent::Kind::OneShot) out.push_back(e.clip + "@" + std::to_string(e.volume).substr(0, 4));
        return out;
    }
    std::size_t LoopStarts(LoopChannel channel) {
        std::size_t n = 0;
        for (const AudioEvent& e : backend().events())
            if (e.kind == AudioEvent::Kind::LoopStart && e.channel == channel) ++n;
        return n;
    }

    engine::testing::TestWorld tw;
};

struct GuardCase {
    const char* name;
    std::vector<SoundClass> table;
    // The calls are made with no frame between them, so an entry that has played is still resting
    // for the later ones.
    int calls;  // PlayOnShot(Pick1, 1) in one frame
    Strings heard;
};

TEST_F(SoundManagerTest, RepeatsInOneFrameRotateThroughTheEntriesOfATypeAndEachRestsAfterPlaying) {
    // With two entries the first call plays Pick1, the second finds it resting and plays Pick, and
    // the third finds both resting and stays silent. An empty or unknown clip uses up no call: in
    // that row the first call goes straight on to Pick, and the second has nothing left to play.
    const GuardCase cases[] = {
        {"one entry", {{SoundType::Pick1, "Pick1"}}, 2, {"Pick1@1.00"}},
        {"two entries", {{SoundType::Pick1, "Pick1"}, {SoundType::Pick1, "Pick"}}, 3, {"Pick1@1.00", "Pick@1.00"}},
        {"entries of other types are not borrowed",
         {{SoundType::Pick2, "Pick2"}, {SoundType::Pick1, "Pick1"}},
         2,
         {"Pick1@1.00"}},
        {"an entry without a clip is passed over",
         {{SoundType::Pick1, ""}, {SoundType::Pick1, "Nope"}, {SoundType::Pick1, "Pick"}},
         2,
         {"Pick@1.00"}},
        {"no entry of the type", {{SoundType::Win, "Win"}}, 1, {}},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::LogCapture log;  // the unknown clip is warned about
        SoundManager& sound = Make(c.table, c.name);
        // Drops whatever waking the manager recorded, so the list holds only the calls below.
        backend().Clear();
        for (int i = 0; i < c.calls; ++i) sound.PlayOnShot(SoundType::Pick1, 1.0f);
        EXPECT_EQ(OneShots(), c.heard);
        engine::DestroyImmediate(&sound.gameObject());
    }
}

TEST_F(SoundManagerTest, AnEntryPlaysAgainOnceItsTenthOfASecondIsOver) {
    SoundManager& sound = Make({{SoundType::Curse2, "Curse2"}});
    sound.PlayOnShot(SoundType::Curse2, 1.0f);
    tw.RunSeconds(0.05f);
    sound.PlayOnShot(SoundType::Curse2, 1.0f);
    EXPECT_EQ(OneShots().size(), 1u) << "still resting at 0.05 s";
    // 0.05 + 0.07 gives 0.12 s since the first play, just past the tenth of a second.
    tw.RunSeconds(0.07f);
    sound.PlayOnShot(SoundType::Curse2, 1.0f);
    EXPECT_EQ(OneShots().size(), 2u) << "awake again after 0.1 s";
    // The second play has put the entry to rest again.
    EXPECT_FALSE(sound.soundData[0].canSound);
}

TEST_F(SoundManagerTest, TheFirstManagerStartsTheMusicAndACopyInALaterSceneGoesQuietly) {
    SoundManager& sound = Make({{SoundType::BG, "BG"}, {SoundType::Win, "Win"}});
    EXPECT_EQ(SoundManager::Instance.get(), &sound);
    // The backend reports a different name from the one in the table: the entry says BG and the
    // loop is "Music", as BabyCrying becomes "BabyCry" in the cry test.
    EXPECT_EQ(backend().Looping(LoopChannel::Music), "Music");
    EXPECT_FLOAT_EQ(backend().LoopVolume(LoopChannel::Music), 0.25f);
    EXPECT_TRUE(sound.BgSound.isPlaying());

    LoadEmptyScene(tw);
    ASSERT_TRUE(SoundManager::Instance) << "the manager survives the scene load";
    // The copy has a different clip for BG, so music started by it could not pass for the first
    // manager's.
    Make({{SoundType::BG, "Win"}}, "Copy");
    // Gives the copy a frame in which to be removed.
    tw.Step();
    EXPECT_EQ(SoundManager::Instance.get(), &sound);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr) << "the later copy destroyed itself";
    EXPECT_EQ(LoopStarts(LoopChannel::Music), 1u) << "the music did not restart";
}

struct SwitchCase {
    int soundVolume;
    const char* oneShot;
    float music;
};

TEST_F(SoundManagerTest, EveryVolumeIsScaledByTheSoundSwitch) {
    // The switch is a factor and not a gate. At 1 the asked 0.5 arrives as 0.50; at 0 the one-shot
    // is still sent, as 0.00, and the loops still run, at volume 0.
    for (const SwitchCase& c : {SwitchCase{1, "Win@0.50", 0.8f}, SwitchCase{0, "Win@0.00", 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << "SoundVolume " << c.soundVolume);
        GameData::SetSoundVolume(c.soundVolume);
        SoundManager& sound = Make({{SoundType::Win, "Win"}, {SoundType::BG, "BG"}, {SoundType::BabyCrying, "BabyCrying"}});
        backend().Clear();
        sound.PlayOnShot(SoundType::Win, 0.5f);
        sound.PlayBG(SoundType::BG, 0.8f);
        sound.PlayBabyCry(SoundType::BabyCrying, 0.8f);
        EXPECT_EQ(OneShots(), Strings{c.oneShot});
        EXPECT_FLOAT_EQ(backend().LoopVolume(LoopChannel::Music), c.music) << "music plays, at this volume";
        // The cry was asked for at the same 0.8 as the music, so one expected value serves both
        // channels.
        EXPECT_FLOAT_EQ(backend().LoopVolume(LoopChannel::Effects), c.music);
        engine::DestroyImmediate(&sound.gameObject());
    }
}

TEST_F(SoundManagerTest, TheCryLoopsOnItsOwnChannelBesideTheMusicUntilStopped) {
    SoundManager& sound = Make({{SoundType::BG, "BG"}, {SoundType::BabyCrying, "BabyCrying"}, {SoundType::Win, "Win"}});
    sound.PlayBabyCry(SoundType::BabyCrying, 0.35f);
    EXPECT_EQ(backend().Looping(LoopChannel::Effects), "BabyCry");
    EXPECT_EQ(backend().Looping(LoopChannel::Music), "Music");
    sound.StopBabyCry();
    EXPECT_EQ(backend().Looping(LoopChannel::Effects), "");
    EXPECT_EQ(backend().Looping(LoopChannel::Music), "Music") << "the music plays on";
    EXPECT_FALSE(sound.CrySound.isPlaying());

    // An unchanged event count shows that neither call reached the backend, which comparing the
    // looping clips alone would not.
    const std::size_t events = backend().events().size();
    sound.StopBabyCry();
    sound.PlayBabyCry(SoundType::Curse3, 1.0f);
    EXPECT_EQ(backend().events().size(), events) << "stopping a silent player and an unknown type do nothing";

    // PlayBG takes any type that has an entry and replaces the clip on the music channel; it does
    // not add a second loop beside it.
    sound.PlayBG(SoundType::Win, 1.0f);
    EXPECT_EQ(backend().Looping(LoopChannel::Music), "Win") << "the music player takes the new clip";
    EXPECT_EQ(sound.BgSound.clip(), "Win");
    sound.StopBG();
    EXPECT_EQ(backend().Looping(LoopChannel::Music), "");
}

TEST_F(SoundManagerTest, TheMusicVolumeCanBeTurnedDownWhileItPlays) {
    SoundManager& sound = Make({{SoundType::BG, "BG"}});
    // Set on the player itself while the loop runs, without another PlayBG; the new volume has to
    // reach the backend at once and leave the loop going.
    sound.BgSound.SetVolume(0.0f);
    EXPECT_FLOAT_EQ(backend().LoopVolume(LoopChannel::Music), 0.0f);
    EXPECT_EQ(backend().Looping(LoopChannel::Music), "Music") << "muted, not stopped";
}

TEST_F(SoundManagerTest, AnEntryWhoseClipIsUnknownIsNamedOnceWhenTheManagerWakes) {
    // Opened before Make, since the warning is given on waking.
    engine::testing::LogCapture log;
    // The misspelled clip is warned about and the empty one is not. Playing the type afterwards
    // passes over both without a further warning, so a single message remains.
    SoundManager& sound = Make({{SoundType::Pick3, "Pik3"}, {SoundType::Pick3, ""}});
    sound.PlayOnShot(SoundType::Pick3, 1.0f);
    EXPECT_TRUE(log.Contains("'Pik3'")) << log.Joined();
    EXPECT_EQ(log.messages().size(), 1u) << log.Joined();
    EXPECT_EQ(OneShots(), Strings{});
}

}  // namespace
}  // namespace game::testing
