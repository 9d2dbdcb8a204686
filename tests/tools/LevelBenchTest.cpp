// The whole-level benchmark: which kinds it can play, how it sees a level end, and its table.
#include <gtest/gtest.h>

#include "bench/LevelBench.h"
#include "tests/tools/ToolFixture.h"

namespace tools::testing {
namespace {

class LevelBenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        WriteOneLevelProject(assets);
        options.assets = assets.root();
        options.seconds = 2.0;
    }
    const bench::KindResult& Kind(const std::vector<bench::KindResult>& results, const std::string& name) {
        for (const bench::KindResult& r : results)
            if (r.kind == name) return r;
        throw std::runtime_error("no kind " + name);
    }
    TempAssets assets;
    bench::LevelBenchOptions options;
};

TEST_F(LevelBenchTest, PlaysTheKindsTheBuildListHasUntilTheTimeLimit) {
    const std::vector<bench::KindResult> results = bench::RunLevelBench(options);
    ASSERT_EQ(results.size(), 9u);
    const bench::KindResult& played = Kind(results, "BabyRaise");
    EXPECT_EQ(played.scene, "Level");
    EXPECT_EQ(played.frames, 120);
    EXPECT_NEAR(played.gameSeconds, 2.0, 1e-3);
    EXPECT_EQ(played.end, "time limit");
    EXPECT_GT(played.meanFrameMs, 0.0);
    EXPECT_GE(played.p99FrameMs, 0.0);
    EXPECT_GT(played.peakResidentMb, 1.0);
    for (const bench::KindResult& r : results)
        if (r.kind != "BabyRaise") {
            EXPECT_FALSE(r.available()) << r.kind;
        }

    const std::string table = bench::FormatResults(results, options);
    EXPECT_NE(table.find("GemStack         not available"), std::string::npos) << table;
    EXPECT_NE(table.find("BabyRaise        Level            120"), std::string::npos) << table;
}

TEST_F(LevelBenchTest, StopsWhenTheLevelLeavesItsScene) {
    LeaveTheLevelForIdle(assets);
    const std::vector<bench::KindResult> results = bench::RunLevelBench(options);
    const bench::KindResult& played = Kind(results, "BabyRaise");
    EXPECT_EQ(played.end, "completed (to 'Idle Part')");
    EXPECT_LT(played.gameSeconds, 1.0);
}

TEST_F(LevelBenchTest, AChosenSceneIsTheOnlyOnePlayed) {
    options.scene = "Elsewhere";
    for (const bench::KindResult& r : bench::RunLevelBench(options)) EXPECT_FALSE(r.available()) << r.kind;
}

TEST_F(LevelBenchTest, TheBotIsGivenTheWorldInsteadOfTheHeldFinger) {
    int calls = 0;
    options.autoplay = [&](engine::World&) { ++calls; };
    bench::RunLevelBench(options);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tools::testing
