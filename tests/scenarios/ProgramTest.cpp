// `game --headless --autoplay`: the program plays the loop by itself, and every level it starts
// it also completes, with the counters in the save file moving on with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioLog.h"
#include "tests/scenarios/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace game::testing {
namespace {

// "LVL_3_0_Start" → "LVL_3_0".
std::string LevelOf(const std::string& name) { return name.substr(0, name.rfind('_')); }

TEST(ProgramScenario, TheBotPlaysTheLoopAndReportsEveryLevelItPlays) {
    const ProgramRun run = RunProgram("autoplay", {"--headless", "--autoplay", "--seconds", "600", "--seed", "1"});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> starts = run.Progressions("Start");
    const std::vector<std::string> completes = run.Progressions("Complete");
    EXPECT_TRUE(run.Progressions("Fail").empty()) << "the good policy fails nothing";
    ASSERT_GE(completes.size(), 3u) << "ten minutes hold several levels";
    // Each start is followed by its completion before the next start; the last may be cut short.
    const std::vector<std::string> all = run.AllProgressions();
    for (std::size_t i = 0; i < all.size(); i += 2) {
        SCOPED_TRACE(all[i]);
        EXPECT_EQ(all[i], LevelOf(all[i]) + "_Start");
        if (i + 1 < all.size()) {
            EXPECT_EQ(all[i + 1], LevelOf(all[i]) + "_Complete");
        }
    }
    EXPECT_LE(starts.size() - completes.size(), 1u);
    for (std::size_t i = 0; i < completes.size(); ++i)
        EXPECT_EQ(completes[i].rfind("LVL_" + std::to_string(i) + "_", 0), 0u) << "visible level ids count up: " << completes[i];
    EXPECT_EQ(run.StoredInt("VisibleLevelId"), static_cast<int>(completes.size()));
    EXPECT_GE(run.StoredInt("UnlockCount"), 1) << "the market's starter stall was bought";
}

// Runs of other tests, or of another checkout on the same machine, must never share a save:
// one soak run once read back another's levels from a fixed /tmp folder.
TEST(ProgramScenario, EachRunKeepsItsDataInAFolderOfItsOwn) {
    const ProgramRun first = RunProgram("same-name", {"--headless", "--frames", "2"});
    const ProgramRun second = RunProgram("same-name", {"--headless", "--frames", "2"});
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_NE(first.dataDir, second.dataDir);
    EXPECT_TRUE(std::filesystem::exists(first.dataDir / "save.db")) << "the first run's save is still its own";
}

// `--audio-log`: what the run would have sounded like, on a machine with no sound at all; a log
// that cannot be written stops the run before it starts.
TEST(ProgramScenario, TheAudioLogListsWhatTheRunPlayedAndAnUnwritableOneIsRefused) {
    const engine::testing::TempFolder folder;
    const ProgramRun run = RunProgram("audio", {"--headless", "--autoplay", "--scene", "Game 1", "--seconds", "12", "--seed",
                                                "1", "--audio-log", (folder / "sound.tsv").string()});
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<engine::CuePlayed> cues = engine::AudioLog::Read(folder / "sound.tsv");
    ASSERT_FALSE(cues.empty());
    EXPECT_EQ(cues.front().kind, engine::CuePlayed::Kind::LoopStart) << "the music starts first";
    EXPECT_EQ(cues.front().clip, "Music");
    const bool picked = std::any_of(cues.begin(), cues.end(), [](const engine::CuePlayed& c) {
        return c.kind == engine::CuePlayed::Kind::OneShot && c.time > 0.5;
    });
    EXPECT_TRUE(picked) << "twelve seconds of a level hold a pick";

    const ProgramRun refused =
        RunProgram("audio-refused", {"--headless", "--frames", "2", "--audio-log", (folder / "nowhere" / "sound.tsv").string()});
    EXPECT_EQ(refused.exitCode, 2);
}

}  // namespace
}  // namespace game::testing
