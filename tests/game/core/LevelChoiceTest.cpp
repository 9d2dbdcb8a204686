// Which level a game scene plays, and how a level's track content is loaded.
#include <gtest/gtest.h>

#include <set>

#include "game/core/GameData.h"
#include "tests/game/core/FlowFixture.h"

namespace game::testing {
namespace {

// Adds a lookup from the controller's current level back to its place in the list, so tests can
// compare plain indexes. The level is chosen while the scene opens, so a test stores its counters
// before it opens the scene.
class LevelChoiceTest : public FlowTest {
protected:
    /// Index of the level the open scene's controller chose.
    int ChosenIndex() {
        GameManager& m = manager();
        for (std::size_t i = 0; i < m.Levels.size(); ++i)
            if (m.Levels[i].get() == m.CurrentLevel()) return static_cast<int>(i);
        return -1;
    }
};

struct ChoiceCase {
    int visibleSub;
    int storedSub;
    int chosen;
};

TEST_F(LevelChoiceTest, PlaysTheListInOrderAndClampsAStoredIndexBeyondIt) {
    // Each visible number stays below the three levels of the list, so the stored index decides.
    // It is clamped to 0..2 at both ends: 7 becomes 2 and -3 becomes 0.
    const ChoiceCase cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 7, 2}, {2, -3, 0}};
    WriteFile("scenes/Game 1.json", GameSceneJson({}));
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "VisibleSubLevelNo " << c.visibleSub << ", SubLevelNo " << c.storedSub);
        GameData::SetVisibleSubLevelNo(c.visibleSub);
        GameData::SetSubLevelNo(c.storedSub);
        Open("Game 1");
        EXPECT_EQ(ChosenIndex(), c.chosen);
        EXPECT_EQ(store->GetInt("SubLvlNo0", -1), c.chosen) << "the clamped index is stored";
        // The levels carry 100, 101 and 102 in cash, so the sum confirms the choice without going
        // through ChosenIndex.
        EXPECT_EQ(manager().TempTotalCash, 100 + c.chosen);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Shown("Levels/Level " + std::to_string(i + 1)), i == c.chosen) << "level " << i + 1;
    }
}

TEST_F(LevelChoiceTest, OnceTheListIsPlayedThroughEveryVisitPicksAtRandom) {
    WriteFile("scenes/Game 1.json", GameSceneJson({}));
    // 3 equals the length of the list and is the first value that counts as played through; 2
    // still plays in order.
    GameData::SetVisibleSubLevelNo(3);
    std::set<int> seen;
    for (int visit = 0; visit < 30; ++visit) {
        // Set back before each visit, so a stored 1 or 2 must come from this visit's pick and not
        // from the one before.
        GameData::SetSubLevelNo(0);
        Open("Game 1");
        const int chosen = ChosenIndex();
        ASSERT_GE(chosen, 0);
        EXPECT_EQ(GameData::SubLevelNo(), chosen);
        seen.insert(chosen);
    }
    // With even, independent picks the chance of missing a level is at most 3 * (2/3)^30, about 1
    // in 64,000.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "30 visits should reach every level of three";
}

TEST_F(LevelChoiceTest, CanTestPlaysLevelIdInADevelopmentBuild) {
    GameSceneSpec spec;
    spec.canTest = true;
    // Counts from 1, so 2 means index 1.
    spec.levelId = 2;
    WriteFile("scenes/Game 1.json", GameSceneJson(spec));
    GameData::SetVisibleSubLevelNo(5);  // even over the random pick
    Open("Game 1");
    // In a release build the pick is random, because 5 is past the list of three. The test can
    // then only ask that some index was stored; -1 is what GetInt returns for an absent key.
    if (kDevelopmentBuild)
        EXPECT_EQ(ChosenIndex(), 1);
    else
        EXPECT_NE(store->GetInt("SubLvlNo0", -1), -1) << "a release build ignores CanTest but still picks";
}

TEST_F(LevelChoiceTest, ResetOpensTheMenuWithThePlayerAtTheStart) {
    OpenScene("Game 1", GameSceneJson({}));
    EXPECT_TRUE(Shown("Canvas/Tutorial"));
    EXPECT_TRUE(Shown("Canvas/Menu"));
    EXPECT_FALSE(Shown("Canvas/GamePlay"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"Player.Reset"});
    EXPECT_EQ(manager().CurrentLevel()->levelType, LevelType::BabyRaise) << "the level takes the scene's kind";
}

TEST_F(LevelChoiceTest, ContentArrivesUnderTheLevelAfterTheMenuIsUp) {
    OpenScene("Game 1", GameSceneJson({}));
    LevelProperty& level = *manager().CurrentLevel();
    EXPECT_FALSE(level.obj) << "the load is asynchronous";
    tw.Step();
    ASSERT_TRUE(level.obj);
    EXPECT_EQ(level.obj->transform().parent(), &level.transform());
    EXPECT_NE(FindPath("Levels/Level 1/Track/Piece A"), nullptr);
}

struct PathCase {
    const char* path;
    const char* stored;
    const char* piece;
};

TEST_F(LevelChoiceTest, ThePathIsCutAtItsFirstDot) {
    // The third case tells the first dot from the last: a cut at the last one would leave
    // Tracks/A.json.
    const PathCase cases[] = {
        {"Tracks/B.res", "Tracks/B", "Piece B"},
        {"Tracks/C", "Tracks/C", "Piece C"},
        {"Tracks/A.json.bak", "Tracks/A", "Piece A"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        GameSceneSpec spec;
        spec.paths = {c.path};
        OpenScene("Game 1", GameSceneJson(spec));
        tw.Step();
        LevelProperty& level = *manager().CurrentLevel();
        EXPECT_EQ(level.Path, c.stored);
        ASSERT_TRUE(level.obj);
        EXPECT_NE(level.obj->transform().Find(c.piece), nullptr);
    }
}

TEST_F(LevelChoiceTest, SpawningAgainReplacesTheContentCopy) {
    OpenScene("Game 1", GameSceneJson({}));
    tw.Step();
    LevelProperty& level = *manager().CurrentLevel();
    // A Ref does not keep its object alive and reads false once the object is destroyed, so this
    // second one shows when the old copy goes.
    engine::Ref<engine::GameObject> first = level.obj;
    ASSERT_TRUE(first);

    level.Spawn();
    EXPECT_FALSE(first) << "the first copy goes at once, before the next load";
    EXPECT_FALSE(level.obj);
    level.Spawn();  // a second request while the first is loading
    tw.Step();
    ASSERT_TRUE(level.obj);
    EXPECT_EQ(level.transform().childCount(), 2u) << "Start and one content copy";
}

TEST_F(LevelChoiceTest, APathThatLoadsNothingLeavesTheLevelEmptyAndTheRunStillStarts) {
    GameSceneSpec spec;
    // The only path, so there is no next level to move on to and the empty one stays current.
    spec.paths = {"Tracks/Missing"};
    engine::testing::LogCapture log;
    OpenScene("Game 1", GameSceneJson(spec));
    tw.Step(3);
    LevelProperty& level = *manager().CurrentLevel();
    EXPECT_FALSE(level.obj);
    EXPECT_EQ(level.transform().childCount(), 1u);
    EXPECT_TRUE(log.Contains("Tracks/Missing")) << log.Joined();

    Press(kSteeringPoint);
    EXPECT_FALSE(Shown("Canvas/Menu"));
    EXPECT_TRUE(Shown("Canvas/GamePlay"));
    EXPECT_EQ(Calls().back(), "Player.OnStartMove");
}

// A level without its track has no lane: the bot waited at "Tap to play" for good, and the same
// level came back at every launch. The next level of the list is played in its place.
struct BrokenLevelCase {
    const char* what;
    std::vector<std::string> paths;
    int stored;
    int played;
};

TEST_F(LevelChoiceTest, ALevelWhoseTrackDoesNotLoadGivesWayToTheNextOne) {
    WriteFile("resources/Tracks/Broken.json", R"({"object": {"name": "Track", "components": [{"type": "Nope"}]}})");
    // The search goes up the list and wraps round: from 2 the next is (2 + 1) % 3 = 0. In the last
    // case it passes 0 and 1 before Tracks/C loads at 2.
    const BrokenLevelCase cases[] = {
        {"a missing track", {"Tracks/A", "Tracks/Missing", "Tracks/C"}, 1, 2},
        {"a broken track", {"Tracks/A", "Tracks/Broken", "Tracks/C"}, 1, 2},
        {"the last level: the first is next", {"Tracks/A", "Tracks/B", "Tracks/Broken"}, 2, 0},
        {"two in a row", {"Tracks/Missing", "Tracks/Broken", "Tracks/C"}, 0, 2},
    };
    for (const BrokenLevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameSceneSpec spec;
        spec.paths = c.paths;
        GameData::SetSubLevelNo(c.stored);
        engine::testing::LogCapture log;
        OpenScene("Game 1", GameSceneJson(spec));
        // Each replacement starts a load of its own, so two failures in a row take more steps than
        // the single one that a good track needs.
        tw.Step(5);
        const std::string played = "Levels/Level " + std::to_string(c.played + 1);
        EXPECT_EQ(store->GetInt("SubLvlNo0", -1), c.played) << "stored, so the next launch plays it too";
        ASSERT_EQ(manager().CurrentLevel(), FindPath(played)->GetComponent<LevelProperty>());
        EXPECT_TRUE(manager().CurrentLevel()->obj) << "its track is there";
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown("Levels/Level " + std::to_string(i + 1)), i == c.played) << i + 1;
        EXPECT_EQ(Calls().back(), "Player.Reset") << "she stands at the start of the level played";
        EXPECT_TRUE(Shown("Canvas/Menu"));
        EXPECT_EQ(manager().TempTotalCash, 100 + c.played);
        EXPECT_TRUE(log.Contains("did not load; playing level " + std::to_string(c.played + 1))) << log.Joined();
    }
}

TEST_F(LevelChoiceTest, WhenNoLevelLoadsTheSceneSaysSoOnceAndStaysPut) {
    GameSceneSpec spec;
    spec.paths = {"Tracks/Missing", "Tracks/Gone"};
    engine::testing::LogCapture log;
    OpenScene("Game 1", GameSceneJson(spec));
    tw.Step(10);
    EXPECT_TRUE(log.Contains("none of its 2 levels loads its track")) << log.Joined();
    // The search ends after one lap instead of circling. It began at 0, and 1 is the last index it
    // tried.
    EXPECT_EQ(store->GetInt("SubLvlNo0", -1), 1);
    Press(kSteeringPoint);
    EXPECT_EQ(Calls().back(), "Player.OnStartMove") << "the run can still start";
}

TEST_F(LevelChoiceTest, ThePressMayComeBeforeTheContent) {
    OpenScene("Game 1", GameSceneJson({}));
    // No step comes before the press, so the track is still loading here. Press itself lets time
    // pass, which is why the track is there right after it.
    Press(kSteeringPoint);
    EXPECT_EQ(Calls().back(), "Player.OnStartMove");
    EXPECT_TRUE(manager().CurrentLevel()->obj) << "the track shows up once its load is done";
}

}  // namespace
}  // namespace game::testing
