// The project's own scene list and game scenes: the order the flow relies on, and every level's
// track loading.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/data/Data.h"
#include "engine/render/Camera.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectNode.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/SceneFader.h"
#include "game/services/ServiceTypes.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {
namespace {

class ProjectScenesTest : public ShippedProjectTest {};

TEST_F(ProjectScenesTest, TheBuildListHoldsTheSplashFiveKindsOfGameSceneAndTheIdleScene) {
    EXPECT_EQ(scenes().ResolveName("0"), "Splash");
    EXPECT_EQ(scenes().BuildIndexOf("Idle Part"), 6);
    const LevelType cycle[] = {LevelType::BabyRaise, LevelType::BrideMakeOver, LevelType::SnatchRun, LevelType::GemStack,
                               LevelType::RoomDecor};
    for (int index = 1; index <= 5; ++index) {
        SCOPED_TRACE(::testing::Message() << "build index " << index);
        ASSERT_TRUE(tw.OpenScene(index, 1));
        ASSERT_TRUE(GameManager::Instance) << "a game scene owns a level controller";
        const GameManager& manager = *GameManager::Instance;
        EXPECT_EQ(manager.levelType, cycle[index - 1]) << "the cycle meets five kinds in this order";
        ASSERT_FALSE(manager.Levels.empty());
        for (const auto& level : manager.Levels) {
            ASSERT_TRUE(level);
            EXPECT_NE(tw.world().Module<engine::Resources>().Load(level->Path), nullptr) << level->Path;
            EXPECT_TRUE(level->StartingPosition) << level->Path;
        }
        EXPECT_TRUE(manager.distortionEffect) << "the drunk sequence has a view to wobble";
    }
}

TEST_F(ProjectScenesTest, DeveloperScenesOpenByNameButNoBuildIndexReachesThem) {
    const std::vector<std::string>& build = scenes().buildList();
    for (const char* scene : {"Sample", "Physics Demo", "Runner Track", "UI Motion"}) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(std::find(build.begin(), build.end(), scene), build.end());
        EXPECT_EQ(scenes().BuildIndexOf(scene), -1);
        EXPECT_EQ(scenes().ResolveName(scene), scene);
    }
    // The two the game's own types build (the samples need the program's demo types).
    for (const char* scene : {"Runner Track", "UI Motion"}) {
        ASSERT_TRUE(tw.OpenScene(scene, 1)) << "--scene still opens " << scene;
        EXPECT_EQ(scenes().activeScene().name(), scene);
    }
}

TEST_F(ProjectScenesTest, TheSplashOpensTheGameSceneForTheStoredLevelNo) {
    GameData::SetLevelNo(3);
    GameData::SetPP(1);  // accepted on an earlier start: straight to the loading bar
    scenes().LoadScene(0);
    tw.Step(2);  // loaded, then started
    ASSERT_TRUE(SceneFader::Instance) << "the splash carries the app's fader";
    tw.RunSeconds(6.2f);  // the loading bar, then the fade
    EXPECT_EQ(scenes().activeScene().buildIndex(), 4);
    ASSERT_TRUE(GameManager::Instance);
    tw.Step();
    EXPECT_TRUE(GameManager::Instance->CurrentLevel()->obj) << "the chosen level's track is in";
    tw.RunSeconds(1.0f);  // the screen clears; until then the fader's cover takes the press
    engine::Input::Inject(engine::PointerEvent::Down({540.0f, 1500.0f}));
    tw.Step();
    EXPECT_FALSE(GameManager::Instance->Menu->activeInHierarchy()) << "a press on the steering area starts the run";
    EXPECT_TRUE(GameManager::Instance->GamePlayScreen->activeInHierarchy());

    GameManager::Instance->LvlComplete(0.0f);
    tw.RunSeconds(2.2f);  // what was earned shows for a second, then the fade
    EXPECT_EQ(scenes().activeScene().name(), "Idle Part");
    // The player walks out through the market's exit gate.
    engine::GameObject* exit = engine::GameObject::Find("Exit");
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    ASSERT_TRUE(exit && player);
    player->transform().SetPosition(exit->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    tw.RunSeconds(2.5f);
    EXPECT_EQ(scenes().activeScene().buildIndex(), 5) << "the idle scene leads on to the next game scene";
}

// Taps the middle of a UI object of the open scene, as a player would: once it has popped in.
void TapOn(engine::testing::TestWorld& tw, engine::GameObject& target) {
    tw.RunSeconds(0.6f);
    const glm::vec2 centre = target.GetComponent<engine::RectNode>()->screenRect().center();
    engine::Input::Inject(engine::PointerEvent::Down(centre));
    tw.Step();
    engine::Input::Inject(engine::PointerEvent::Up(centre));
    tw.Step();
}

TEST_F(ProjectScenesTest, TheFailScreensButtonsReachTheController) {
    for (int index = 1; index <= 5; ++index) {
        SCOPED_TRACE(::testing::Message() << "build index " << index);
        scenes().LoadScene(index);
        tw.Step(2);
        engine::Input::Inject(engine::PointerEvent::Down({540.0f, 1500.0f}));
        engine::Input::Inject(engine::PointerEvent::Up({540.0f, 1500.0f}));
        tw.Step();
        GameManager& manager = *GameManager::Instance;
        manager.LvlFail();
        TapOn(tw, manager.LvlFailscreen->transform().Find("Revive")->gameObject());
        tw.RunSeconds(20.0f);
        EXPECT_FALSE(manager.LvlFailscreen->activeSelf()) << "revived";

        manager.LvlFail();
        TapOn(tw, manager.LvlFailscreen->transform().Find("Restart")->gameObject());
        tw.RunSeconds(0.2f);
        EXPECT_NE(GameManager::Instance.get(), &manager) << "restarted";

        GameManager& again = *GameManager::Instance;
        again.LvlFailOnEnd();
        TapOn(tw, again.LvlFailscreenOnEnd->transform().Find("TryAgain")->gameObject());
        tw.RunSeconds(0.2f);
        EXPECT_NE(GameManager::Instance.get(), &again) << "tried again";
        tw.RunSeconds(7.0f);  // the restart's interstitial runs its course before the next scene
    }
}

}  // namespace
}  // namespace game::testing
