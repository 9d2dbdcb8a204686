// The gameplay HUD as the game scenes hold it: wiring, layout on the portrait canvas, and the
// completion burst flying to the counter.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/meta/CoinsGenerator.h"
#include "game/meta/LevelHud.h"
#include "game/meta/MoveCoins.h"
#include "game/meta/UIUpdate.h"
#include "tests/game/meta/MetaFixture.h"

namespace game::testing {
namespace {

// These tests open the game's real scenes instead of small JSON ones, so they also fail when a
// scene loses a reference or an object moves to another path.
class HudScenesTest : public SceneTest {
protected:
    engine::UiRect Rect(const std::string& path) { return Path(path)->GetComponent<engine::RectNode>()->rect(); }
    // A run starts with a press, placed on the coin icon on purpose: it works only if the counter
    // lets the press through to what lies beneath. The step afterwards is needed for the injected
    // event to be handled.
    void StartRun() {
        engine::Input::Inject(engine::PointerEvent::Down(ScreenPoint(Path("Canvas/Coins/Icon"))));
        tw.Step();
    }
};

TEST_F(HudScenesTest, EveryGameSceneHoldsTheHudWiredToItsController) {
    for (const char* scene : {"Game 1", "Game 2", "Game 3", "Game 4", "Game 5"}) {
        SCOPED_TRACE(scene);
        // Both values are saved before the scene opens, so the HUD finds them when it starts.
        // Level id 0 is shown as "01", one higher and with two digits, and 1500 coins as "1.5K".
        GameData::SetVisibleLevelId(0);
        GameData::SetCoins(1500);
        Open(scene);
        ASSERT_TRUE(GameManager::Instance);
        // The cast gives null if the controller refers to some other type, so the assertion checks
        // the kind of component and not just that something is set.
        auto* generator = dynamic_cast<CoinsGenerator*>(GameManager::Instance->coinGenerator.get());
        ASSERT_TRUE(generator) << "the controller's coin generator is the fly-out";
        EXPECT_EQ(generator->endingPosition.get(), Path("Canvas/Coins/Icon")) << "coins fly to the counter's icon";
        EXPECT_GE(generator->PollingArray.size(), 10u);
        for (const auto& coin : generator->PollingArray) EXPECT_TRUE(coin);

        const auto* counter = Path("Canvas/Coins/Count")->GetComponent<UIUpdate>();
        ASSERT_TRUE(counter && counter->Text);
        EXPECT_EQ(counter->Text->text, "1.5K");

        StartRun();
        ASSERT_TRUE(GameManager::Instance->GamePlayScreen->activeInHierarchy())
            << "a press on the counter goes through to the steering area";
        const auto* number = Path("Canvas/GamePlayScreen/LevelNumber")->GetComponent<LevelId_Text>();
        ASSERT_TRUE(number && number->txt);
        EXPECT_EQ(number->txt->text, "01");
        const auto* bar = Path("Canvas/GamePlayScreen/ProgressBar")->GetComponent<levelProgressBar>();
        ASSERT_TRUE(bar && bar->progressBar);
        // A frame of the run has already passed, so the bar may have moved a little and is allowed
        // up to 5 percent.
        EXPECT_LE(bar->progressBar->fillAmount(), 0.05f) << "the bar starts empty";
    }
}

TEST_F(HudScenesTest, TheHudSitsAlongTheTopOfThePortraitCanvas) {
    Open("Game 1");
    StartRun();
    const engine::UiRect level = Rect("Canvas/GamePlayScreen/LevelNumber");
    const engine::UiRect bar = Rect("Canvas/GamePlayScreen/ProgressBar");
    const engine::UiRect coins = Rect("Canvas/Coins");
    // Rectangles are in canvas units with y growing upwards, so the top band is y from 0.85 * 1920
    // = 1632 up to 1920.
    const engine::UiRect canvas{glm::vec2(0.0f), glm::vec2(1080.0f, 1920.0f)};
    for (const auto& [name, r] : {std::pair{"level number", level}, {"progress bar", bar}, {"coin counter", coins}}) {
        SCOPED_TRACE(name);
        EXPECT_GE(r.min.x, canvas.min.x);
        EXPECT_LE(r.max.x, canvas.max.x);
        EXPECT_LE(r.max.y, canvas.max.y);
        EXPECT_GE(r.min.y, canvas.max.y * 0.85f) << "in the top band";
    }
    EXPECT_LT(level.max.x, bar.min.x) << "level number left of the bar";
    EXPECT_LT(bar.max.x, coins.min.x) << "bar left of the counter";
    EXPECT_NEAR(bar.center().x, 540.0f, 1.0f) << "the bar is centred";
    const engine::UiRect icon = Rect("Canvas/Coins/Icon");
    const engine::UiRect count = Rect("Canvas/Coins/Count");
    EXPECT_LE(icon.max.x, count.min.x + 1.0f) << "the coin icon beside the count";
}

TEST_F(HudScenesTest, CompletingALevelFliesCoinsToTheCounterWhileItCountsUp) {
    // Starting from no coins makes the final total equal to the reward, so the last value shown
    // can be compared with it directly.
    GameData::SetCoins(0);
    Open("Game 1");
    StartRun();
    auto* generator = dynamic_cast<CoinsGenerator*>(GameManager::Instance->coinGenerator.get());
    ASSERT_TRUE(generator);
    const UIUpdate& counter = *Path("Canvas/Coins/Count")->GetComponent<UIUpdate>();
    const int reward = GameManager::Instance->TempTotalCash;
    // A rise within the threshold is shown as one switch, so the reward has to be larger for there
    // to be steps to see.
    ASSERT_GT(reward, counter.threshold);

    GameManager::Instance->LvlComplete(5.0f);
    // Coins land on the middle of the counter's coin icon.
    const glm::vec2 icon = Path("Canvas/Coins/Icon")->GetComponent<engine::RectNode>()->screenRect().center();
    FlightCounter flights(*generator);
    int arrived = 0;
    std::vector<int> shown;
    // 240 frames at 60 a second are 4 s, long enough for the burst to end and the counter to reach
    // its total. Flights are sampled after each step, so a coin's appearance is seen in the frame
    // it happens.
    for (int frame = 0; frame < 240; ++frame) {
        tw.Step();
        flights.Sample();
        // This adds one per coin and frame, so a coin that shrinks on the icon for several frames
        // is counted several times. The sum shows that coins got there, not how many.
        for (const auto& coin : generator->PollingArray)
            if (coin->gameObject().activeSelf() && glm::distance(ScreenPoint(&coin->gameObject()), icon) < 2.0f) ++arrived;
        // A value is noted when it differs from the last one, and the first entry is the value at
        // the start. More than two entries therefore mean at least one step between start and
        // total.
        if (shown.empty() || shown.back() != counter.lastVisible) shown.push_back(counter.lastVisible);
    }
    EXPECT_EQ(flights.flights, generator->totalNumOfCoins);
    EXPECT_GT(arrived, 0) << "coins reach the counter";
    EXPECT_EQ(BusyCoins(*generator), 0);
    EXPECT_GT(shown.size(), 2u) << "the counter counts up in steps";
    EXPECT_EQ(shown.back(), reward);
    EXPECT_EQ(counter.Text->text, GameData::Sortrn(static_cast<float>(reward)));
}

}  // namespace
}  // namespace game::testing
