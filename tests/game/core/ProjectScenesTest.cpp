// The project's own scene list and game scenes: the order the flow relies on, and every level's
// track loading.
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/data/Data.h"
#include "engine/ui/Input.h"
#include "game/GameTypes.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/SceneFader.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

class ProjectScenesTest : public ::testing::Test {
protected:
    ProjectScenesTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();  // the scenes hold every module's components
        std::string error;
        EXPECT_TRUE(engine::LoadProject(tw.world(), engine::DefaultAssetsRoot(), error)) << error;
    }
    engine::SceneManager& scenes() { return tw.world().scenes(); }
    engine::testing::TestWorld tw;
};

TEST_F(ProjectScenesTest, TheBuildListHoldsTheSplashFiveGameScenesAndTheIdleScene) {
    EXPECT_EQ(scenes().ResolveName("0"), "Splash");
    EXPECT_GE(scenes().BuildIndexOf("Idle Part"), 6);
    EXPECT_NE(scenes().ResolveName("Sample"), "");
    for (int index = 1; index <= 5; ++index) {
        SCOPED_TRACE(::testing::Message() << "build index " << index);
        auto op = scenes().LoadScene(index);
        tw.Step();
        ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
        ASSERT_TRUE(GameManager::Instance) << "a game scene owns a level controller";
        const GameManager& manager = *GameManager::Instance;
        ASSERT_FALSE(manager.Levels.empty());
        for (const auto& level : manager.Levels) {
            ASSERT_TRUE(level);
            EXPECT_NE(tw.world().Module<engine::Resources>().Load(level->Path), nullptr) << level->Path;
            EXPECT_TRUE(level->StartingPosition) << level->Path;
        }
    }
}

TEST_F(ProjectScenesTest, TheSplashOpensTheGameSceneForTheStoredLevelNo) {
    GameData::SetLevelNo(3);
    scenes().LoadScene(0);
    tw.Step(2);  // loaded, then started
    ASSERT_TRUE(SceneFader::Instance) << "the splash carries the app's fader";
    tw.RunSeconds(1.2f);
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
    tw.RunSeconds(1.2f);
    EXPECT_EQ(scenes().activeScene().name(), "Idle Part");
    tw.RunSeconds(3.5f);
    EXPECT_EQ(scenes().activeScene().buildIndex(), 5) << "the idle scene leads on to the next game scene";
}

}  // namespace
}  // namespace game::testing
