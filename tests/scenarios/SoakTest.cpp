// The soak run: one long seeded session of hundreds of levels through the idle market, played
// by the program with the bot, its save file and analytics on disk. Resident memory after the
// first ten levels and after the last must stay within a few megabytes: nothing piles up from
// level to level. Labelled "soak": not part of the default test run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iostream>

#include "engine/core/World.h"
#include "engine/core/WorldModule.h"
#include "game/bot/AutoPlayer.h"
#include "tests/scenarios/ProgramRun.h"

namespace game::testing {
namespace {

constexpr int kLevels = 300;
constexpr int kFirstLevels = 10;
constexpr double kMegabyte = 1024.0 * 1024.0;

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Watches the bot's count of levels left for the market: takes the memory readings and ends
// the run after the last level.
class SoakWatch final : public engine::WorldModule {
public:
    using WorldModule::WorldModule;
    static inline double afterFirst = 0.0;
    static inline double afterLast = 0.0;
    static inline double gameSecondsAtLast = 0.0;

    void FrameEnd() override {
        const AutoPlayer* bot = world().FindModule<AutoPlayer>();
        if (!bot) return;
        const int left = bot->stats().levelsLeft;
        if (left == kFirstLevels && afterFirst == 0.0) afterFirst = ResidentBytes();
        if (left >= kLevels && afterLast == 0.0) {
            afterLast = ResidentBytes();
            gameSecondsAtLast = world().time().time;
            world().Quit();
        }
    }
};

TEST(SoakScenario, HundredsOfLevelsThroughTheMarketKeepMemoryFlat) {
    const ProgramRun run = RunProgram("soak", {"--headless", "--autoplay", "--seconds", "400000", "--seed", "1"},
                                      [](engine::World& world) { world.Module<SoakWatch>(); });
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GT(SoakWatch::afterLast, 0.0) << "the run ended before " << kLevels << " levels";
    const std::vector<std::string> completes = run.Progressions("Complete");
    EXPECT_GE(static_cast<int>(completes.size()), kLevels);
    EXPECT_TRUE(run.Progressions("Fail").empty());
    EXPECT_GE(run.StoredInt("VisibleLevelId"), kLevels);

    const double growth = (SoakWatch::afterLast - SoakWatch::afterFirst) / kMegabyte;
    std::cout << "soak: " << kLevels << " levels in " << SoakWatch::gameSecondsAtLast << " s of game time; resident "
              << SoakWatch::afterFirst / kMegabyte << " MB after " << kFirstLevels << " levels, "
              << SoakWatch::afterLast / kMegabyte << " MB after " << kLevels << " (" << growth << " MB)\n";
    RecordProperty("resident_mb_after_first", std::to_string(SoakWatch::afterFirst / kMegabyte));
    RecordProperty("resident_mb_after_last", std::to_string(SoakWatch::afterLast / kMegabyte));
    EXPECT_LT(growth, 8.0) << "memory grows from level to level";
}

}  // namespace
}  // namespace game::testing
