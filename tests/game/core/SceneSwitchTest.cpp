// Scene changes through SceneHandler, and the fader that darkens and clears the screen around them.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/core/GameData.h"
#include "game/core/SceneFader.h"
#include "game/core/SceneHandler.h"
#include "tests/game/core/FlowFixture.h"

namespace game::testing {
namespace {

// Each test opens a scene, sets the stored level or side-run number, asks SceneHandler for a
// change and steps the world until the active scene is another one. The scene that opened is then
// checked by name or build index, together with what became of the stored number. The fader tests
// open kFaderScene or a similar scene and count frames, at 60 to the second, to see where the load
// falls within the fade.
const std::string kFaderScene = std::string(R"({"objects": [)") + kFaderObject + "]}";

class SceneSwitchTest : public FlowTest {
protected:
    int ActiveIndex() { return scenes().activeScene().buildIndex(); }
    /// Frames until the active scene changes.
    int FramesUntilSceneChange() {
        // The limit of 600 frames is ten seconds, so a change that never comes ends in -1 and
        // fails the callers that assert a count above 0, instead of hanging.
        for (int frame = 1; frame <= 600; ++frame) {
            // Scenes are told apart by address, because a reload opens one with the same name and
            // build index. The old pointer is only compared after the step, never read through.
            const engine::Scene* before = &scenes().activeScene();
            tw.Step();
            if (&scenes().activeScene() != before) return frame;
        }
        return -1;
    }
};

// One switch to a game scene: the LevelNo before it, the build index that should open, and the
// LevelNo that should be stored afterwards.
struct CycleCase {
    int levelNo;
    int opens;
    int stored;
};

TEST_F(SceneSwitchTest, GameSceneFollowsLevelNoAndWrapsPastTheFifth) {
    // Within the cycle the build index is LevelNo + 1, so 2 opens 3. Past the end the number goes
    // back to 0 instead of keeping a remainder: 9 is stored as 0 and opens 1, where 9 % 5 = 4
    // would have opened 5.
    const CycleCase cases[] = {{0, 1, 0}, {2, 3, 2}, {4, 5, 4}, {5, 1, 0}, {9, 1, 0}};
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "LevelNo " << c.levelNo);
        Open("Idle Part");
        GameData::SetLevelNo(c.levelNo);
        SceneHandler::SwitchScene(false);
        EXPECT_EQ(GameData::LevelNo(), c.stored) << "wrapped before the load starts";
        ASSERT_GT(FramesUntilSceneChange(), 0);
        EXPECT_EQ(ActiveIndex(), c.opens);
    }
}

TEST_F(SceneSwitchTest, LevelNoIsOnlyWrappedWhenAGameSceneOpens) {
    Open("Game 5");
    // 5 is the first value a game scene would wrap to 0, so finding it unchanged shows that the
    // way to the idle scene leaves it alone.
    GameData::SetLevelNo(5);
    SceneHandler::SwitchScene(true);
    ASSERT_GT(FramesUntilSceneChange(), 0);
    EXPECT_EQ(scenes().activeScene().name(), "Idle Part");
    EXPECT_EQ(GameData::LevelNo(), 5);
}

TEST_F(SceneSwitchTest, ReloadOpensTheSameSceneAfresh) {
    OpenScene("Game 3", GameSceneJson({}));
    // Kept for its address only; the reload replaces the controller, so this pointer must not be
    // read through afterwards.
    GameManager* first = GameManager::Instance.get();
    SceneHandler::ReloadScene();
    ASSERT_GT(FramesUntilSceneChange(), 0);
    EXPECT_EQ(ActiveIndex(), 3);
    EXPECT_TRUE(GameManager::Instance);
    EXPECT_NE(GameManager::Instance.get(), first) << "the reloaded scene registers its own controller";
}

TEST_F(SceneSwitchTest, ReloadOpensADeveloperSceneAgainThoughItHasNoBuildIndex) {
    OpenScene("Test Track", GameSceneJson({}));
    GameManager* first = GameManager::Instance.get();
    SceneHandler::ReloadScene();
    ASSERT_GT(FramesUntilSceneChange(), 0);
    EXPECT_EQ(scenes().activeScene().name(), "Test Track");
    EXPECT_NE(GameManager::Instance.get(), first);
}

TEST_F(SceneSwitchTest, TheSideGateOpensTheSideRunsInTurnAndLeavesLevelNoAlone) {
    // Unlike LevelNo, this count does wrap by remainder over the four side runs: 4 % 4 = 0 gives
    // the first again, and 9 % 4 = 1 gives the second.
    const std::pair<int, const char*> cases[] = {
        {0, "Wedding Run"}, {1, "Career Run"}, {2, "Baby Makeover"}, {3, "Crown Run"}, {4, "Wedding Run"}, {9, "Career Run"},
        {-1, "Wedding Run"}};  // a damaged count is read as none done
    for (const auto& [done, scene] : cases) {
        SCOPED_TRACE(::testing::Message() << "side runs done " << done);
        Open("Idle Part");
        GameData::SetLevelNo(3);
        GameData::SetSideRunNo(done);
        // Asking for the next side run comes before opening it, and the count checked at the end
        // shows that neither call moves the turn.
        EXPECT_STREQ(SceneHandler::NextSideRun().scene, scene);
        SceneHandler::OpenSideRun();
        ASSERT_GT(FramesUntilSceneChange(), 0);
        EXPECT_EQ(scenes().activeScene().name(), scene);
        EXPECT_EQ(GameData::LevelNo(), 3);
        EXPECT_EQ(GameData::SideRunNo(), std::max(done, 0)) << "the turn moves when a side run is completed, not when it opens";
    }
}

TEST_F(SceneSwitchTest, WithoutAFaderScenesChangeAtOnce) {
    Open("Game 1");
    ASSERT_FALSE(SceneFader::Instance);
    SceneHandler::SwitchScene(true);
    EXPECT_LE(FramesUntilSceneChange(), 2) << "an asynchronous load, with no fade in front of it";
}

TEST_F(SceneSwitchTest, TheFaderDarkensBeforeTheLoadAndClearsAfterIt) {
    OpenScene("Splash", kFaderScene);
    tw.Step();  // the fader registers when it first runs
    SceneFader* fader = SceneFader::Instance.get();
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->opacity(), 0.0f);

    SceneHandler::SwitchScene(true);
    tw.Step(30);
    EXPECT_NEAR(fader->opacity(), 0.5f, 0.03f) << "half way through a 1 s fade";
    // This reference is used again after the scene change, which works only because the fader and
    // its image outlive the load.
    const engine::Image& cover = *fader->fadeImage;
    EXPECT_EQ(glm::vec3(cover.color), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(cover.color.w, fader->opacity());
    EXPECT_TRUE(cover.raycastTarget) << "no taps land while the screen is covered";
    // The 30 frames already stepped are added back, so the total runs from the request: 60 for the
    // one-second fade and up to 4 more for the load.
    const int frames = FramesUntilSceneChange() + 30;
    EXPECT_GE(frames, 60) << "the load waits for the screen to go black";
    EXPECT_LE(frames, 64);
    EXPECT_EQ(scenes().activeScene().name(), "Idle Part");
    EXPECT_EQ(SceneFader::Instance.get(), fader) << "the fader survives the load";

    tw.Step();
    EXPECT_GT(fader->opacity(), 0.9f) << "black as the new scene starts";
    tw.RunSeconds(0.5f);
    EXPECT_NEAR(fader->opacity(), 0.5f, 0.05f);
    // Together with the half second before it this makes 1.1 s, past the end of the one-second
    // clearing. The opacity may end slightly below zero, but the cover's alpha has to be exactly
    // 0.
    tw.RunSeconds(0.6f);
    EXPECT_LE(fader->opacity(), 0.0f);
    EXPECT_FALSE(fader->isFading());
    EXPECT_FLOAT_EQ(cover.color.w, 0.0f);
    EXPECT_FALSE(cover.raycastTarget);
}

TEST_F(SceneSwitchTest, FadeLengthFollowsFadeTime) {
    OpenScene("Splash", R"({"objects": [{"name": "Fader", "components": [{"type": "SceneFader", "fadeTime": 0.25}]}]})");
    tw.Step();
    int ranAfter = -1;
    int frame = 0;
    // The lambda holds frame by reference, so it records the frame in which the fade ended. A
    // quarter of a second is 15 frames, with two more allowed; an action run at once would record
    // 0 and fail.
    SceneFader::Instance->FadeBeforeAction([&] { ranAfter = frame; });
    for (frame = 1; frame <= 60 && ranAfter < 0; ++frame) tw.Step();
    EXPECT_GE(ranAfter, 15);
    EXPECT_LE(ranAfter, 17);
}

TEST_F(SceneSwitchTest, ASecondFaderRemovesItself) {
    OpenScene("Splash", kFaderScene);
    tw.Step();
    SceneFader* first = SceneFader::Instance.get();
    ASSERT_NE(first, nullptr);
    // The switch below has to open this scene, so that a fader loaded from it meets the one
    // carried over from the splash.
    WriteFile("scenes/Game 1.json", kFaderScene);
    SceneHandler::SwitchScene(false);
    ASSERT_GT(FramesUntilSceneChange(), 0);
    tw.Step(2);
    int faders = 0;
    for (engine::GameObject* o : world().objects())
        if (o->GetComponent<SceneFader>() && !o->isPendingDestroy()) ++faders;
    EXPECT_EQ(faders, 1);
    EXPECT_EQ(SceneFader::Instance.get(), first);
}

TEST_F(SceneSwitchTest, ADestroyedFaderStopsListeningAndScenesChangeAtOnceAgain) {
    OpenScene("Splash", kFaderScene);
    tw.Step();
    // Counted while the fader is still subscribed, so exactly one listener fewer afterwards means
    // it took its own away and no other.
    const std::size_t listeners = scenes().activeSceneChanged.listenerCount();
    engine::DestroyImmediate(&SceneFader::Instance->gameObject());
    EXPECT_FALSE(SceneFader::Instance);
    EXPECT_EQ(scenes().activeSceneChanged.listenerCount(), listeners - 1);
    SceneHandler::SwitchScene(true);
    EXPECT_LE(FramesUntilSceneChange(), 2);
}

}  // namespace
}  // namespace game::testing
