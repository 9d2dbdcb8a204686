// The audio log: what a run would have sounded like, line by line, read back as written; a log
// that cannot be written says so instead of running silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioLog.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks the log that writes the cues played by the world's Audio module as tab-separated lines.
// The log listens to the module's played event, and the times it writes follow the stepping of the
// test world. One test goes through a real file and reads it back, one takes single lines through
// Line and Parse, and one opens a path that cannot be written.
class AudioLogTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    std::filesystem::path path = folder / "sound.tsv";
    testing::TestWorld test;
    Audio& audio = test.world().Module<Audio>();
};

// Keeps five characters of each number, cutting instead of rounding: 0.500000 gives "0.500", but
// 12.35 gives "12.35". The loop channel is left out, so a test that cares about it must compare it
// separately.
std::string Describe(const CuePlayed& c) {
    return std::string(CueKindName(c.kind)) + " " + c.cue + ">" + c.clip + " " + std::to_string(c.time).substr(0, 5) + " " +
           std::to_string(c.volume).substr(0, 5);
}

TEST_F(AudioLogTest, EveryRequestIsListedWithItsTimeClipAndTheVolumeThatPlays) {
    {
        // The log lives in its own block so that it is closed before the file is read.
        AudioLog log(audio, path);
        ASSERT_TRUE(log.ok()) << log.error();
        // Thirty steps are the 0.500 in the expected lines, and the next thirty bring the time to
        // 1.000.
        test.Step(30);
        audio.PlayOneShot("Pick1", 0.5f);
        audio.PlayMusic("BG", 0.25f);
        test.Step(30);
        audio.SetSoundVolume(0.5f);
        audio.PlayOneShot("MomUpgrade");
        audio.SetMuted(false, true);  // the music switch off: the loop plays on at 0
        audio.StopMusic();
        audio.PlayOneShot("NoSuchCue");  // nothing plays, so nothing is listed
    }
    std::vector<std::string> lines;
    for (const CuePlayed& c : AudioLog::Read(path)) lines.push_back(Describe(c));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "play Pick1>Pick1 0.500 0.500",
                         "loop BG>Music 0.500 0.250",
                         "loop-volume BG>Music 1.000 0.250",  // the sound switch leaves the music alone
                         "play MomUpgrade>Upgrade 1.000 0.500",
                         "loop-volume BG>Music 1.000 0.000",
                         "stop BG>Music 1.000 0.000",
                     }));
    std::ifstream in(path);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, AudioLog::kHeader);
}

TEST_F(AudioLogTest, ALineReadsBackAsTheCueItWasAndAnythingElseIsNoCue) {
    const CuePlayed cue{CuePlayed::Kind::LoopStart, 12.35, "BabyCrying", "BabyCry", 0.125f, LoopChannel::Effects};
    const std::string line = AudioLog::Line(cue);
    EXPECT_EQ(line, "12.350\tloop\teffects\tBabyCrying\tBabyCry\t0.125");
    const std::optional<CuePlayed> back = AudioLog::Parse(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(Describe(*back), Describe(cue));
    EXPECT_EQ(back->channel, LoopChannel::Effects);
    EXPECT_EQ(AudioLog::Line({CuePlayed::Kind::OneShot, 3, "Win", "Win", 1, LoopChannel::Music}), "3.000\tplay\t-\tWin\tWin\t1.000")
        << "a one-shot is on no loop channel";

    // Each text breaks one thing: nothing at all, the header, a missing volume, a time that is no
    // number, an unknown kind, an unknown channel, and a seventh field.
    for (const char* bad : {"", AudioLog::kHeader, "1.0\tplay\t-\tWin\tWin", "x\tplay\t-\tWin\tWin\t1", "1\tbang\t-\tWin\tWin\t1",
                            "1\tloop\tradio\tWin\tWin\t1", "1\tplay\t-\tWin\tWin\t1\textra"})
        EXPECT_FALSE(AudioLog::Parse(bad)) << bad;
}

TEST_F(AudioLogTest, ALogThatCannotBeWrittenSaysWhyAndListensToNothing) {
    AudioLog log(audio, folder / "no-such-folder-here" / "log.tsv");
    EXPECT_FALSE(log.ok());
    EXPECT_NE(log.error().find("no-such-folder-here"), std::string::npos) << log.error();
    // A log that failed to open must not stay subscribed, or cues would be sent to a log with no
    // file.
    EXPECT_EQ(audio.played.listenerCount(), 0u);
}

}  // namespace
}  // namespace engine
