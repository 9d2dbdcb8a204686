// The whole-level benchmark: which kinds it can play, how it sees a level end, and its table.
#include <gtest/gtest.h>

#include "bench/LevelBench.h"
#include "tests/tools/ToolFixture.h"

namespace tools::testing {
namespace {

// Plays the one-level project through the whole-level benchmark and checks the result of each kind
// and the printed table. RunLevelBench gives an entry for a kind whether or not it could be
// played, and Kind picks one out by name. The project's only level scene is of kind BabyRaise, so
// the tests look there for a played level and expect the others to be unavailable. SetUp caps play
// at 2 seconds, and a test changes the assets or options before it starts the run.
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
        // Throwing ends the test with the kind's name in the message, so callers need no check for
        // a missing entry.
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
    EXPECT_EQ(played.level, 1);
    // 2 seconds at 60 frames a second.
    EXPECT_EQ(played.frames, 120);
    EXPECT_NEAR(played.gameSeconds, 2.0, 1e-3);
    EXPECT_EQ(played.end, "time limit");
    EXPECT_GT(played.meanFrameMs, 0.0);
    EXPECT_GE(played.meanFrameMs, played.meanSimMs) << "drawing is part of the whole frame";
    // This holds across the two measures because simulating is one part of a frame's time.
    EXPECT_LE(played.medianSimMs, played.p99FrameMs);
    EXPECT_LE(played.p99FrameMs, played.maxFrameMs);
    EXPECT_GT(played.peakResidentMb, 1.0);
    for (const bench::KindResult& r : results)
        if (r.kind != "BabyRaise") {
            EXPECT_FALSE(r.available()) << r.kind;
        }

    const std::string table = bench::FormatResults(results, options);
    // Names are padded to 17 characters: GemStack is 8 letters and 9 spaces, BabyRaise 9 and 8. A
    // change of column width breaks both searches.
    EXPECT_NE(table.find("GemStack         not available"), std::string::npos) << table;
    EXPECT_NE(table.find("BabyRaise        Level             1"), std::string::npos) << table;
    // The spaces on both sides keep 120 from matching inside a longer number.
    EXPECT_NE(table.find(" 120 "), std::string::npos) << table;
}

TEST_F(LevelBenchTest, PlaysTheLevelWithTheMostObjects) {
    assets.Edit("scenes/Level.json", [](Json& j) {
        Json& levels = *FindNamed(j["objects"], "Levels");
        levels["children"].push_back(Json::parse(R"({"name": "Level 2", "components": [
            {"type": "LevelProperty", "Path": "Tracks/T2", "StartingPosition": "Levels/Level 2/Start"}],
            "children": [{"name": "Start", "position": [0, 0, 5]}]})"));
        // Adding the object under Levels is not enough: the GameManager's list is what names the
        // levels of the scene.
        ComponentOf(*FindNamed(j["objects"], "GameManager"), "GameManager")["Levels"].push_back("Levels/Level 2");
    });
    Json track = Json::parse(R"({"object": {"name": "T2", "children": [
      {"name": "Ground", "layer": "Ground", "position": [0, 0, 50], "scale": [6, 0.5, 100]},
      {"name": "Finish", "position": [0, 0, 90], "components": [{"type": "TestFinish"}, {"type": "FinishLine"}]}]}})");
    // Bare named objects are enough to raise the count: T1 has 4 objects with its root, T2 has 33.
    for (int i = 0; i < 30; ++i) track["object"]["children"].push_back({{"name", "Tree " + std::to_string(i)}});
    assets.WriteJson("resources/Tracks/T2.json", track);
    const bench::KindResult& played = Kind(bench::RunLevelBench(options), "BabyRaise");
    EXPECT_EQ(played.level, 2) << "the second level's track holds 30 more objects";
    EXPECT_GT(played.objects, 30u);
}

TEST_F(LevelBenchTest, StopsWhenTheLevelLeavesItsScene) {
    LeaveTheLevelForIdle(assets);
    const std::vector<bench::KindResult> results = bench::RunLevelBench(options);
    const bench::KindResult& played = Kind(results, "BabyRaise");
    EXPECT_EQ(played.end, "completed (to 'Idle Part')");
    // The switch is set for 0.5 seconds, so the level ends well before the 2 second limit.
    EXPECT_LT(played.gameSeconds, 1.0);
}

TEST_F(LevelBenchTest, AChosenSceneIsTheOnlyOnePlayed) {
    // No scene has this name, so even BabyRaise, which plays in the other tests, must come back
    // unavailable.
    options.scene = "Elsewhere";
    for (const bench::KindResult& r : bench::RunLevelBench(options)) EXPECT_FALSE(r.available()) << r.kind;
}

TEST_F(LevelBenchTest, TheBotIsGivenTheWorldInsteadOfTheHeldFinger) {
    int calls = 0;
    options.autoplay = [&](engine::World&) { ++calls; };
    bench::RunLevelBench(options);
    // One kind is played, and the callback is called once for its level, not once a frame.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tools::testing
