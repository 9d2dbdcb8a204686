// The gameplay HUD as the game scenes hold it: wiring, layout on the portrait canvas, and the
// completion burst flying to the counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/data/SceneEvent.h"
#include "engine/ui/Button.h"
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
#include "game/screens/SettingsPanel.h"
#include "tests/support/ShippedProject.h"
#include "tests/game/meta/MetaFixture.h"

namespace game::testing {
namespace {

class HudScenesTest : public SceneTest {
protected:
    // The result is in canvas units, not screen pixels: the layout test compares it with a 1080 by
    // 1920 canvas whose y grows upward from the bottom edge.
    engine::UiRect Rect(const std::string& path) { return Path(path)->GetComponent<engine::RectNode>()->rect(); }
    // Only a Down event is injected, so the press stays held, and the step lets the game react to
    // it. It is aimed at the coin icon on purpose: the run starts only if the counter lets the
    // press through to what lies beneath it.
    void StartRun() {
        engine::Input::Inject(engine::PointerEvent::Down(ScreenPoint(Path("Canvas/Coins/Icon"))));
        tw.Step();
    }
};

// "Component.method" of every call that a button under `screen` makes, with its target.
std::multimap<std::string, const engine::GameObject*> ButtonCalls(const engine::GameObject* screen) {
    // A multimap, because several buttons may make the same call, each on its own target.
    std::multimap<std::string, const engine::GameObject*> calls;
    // A screen that is not wired gives an empty map, so the checks built on it fail with their
    // message instead of crashing.
    if (!screen) return calls;
    for (const engine::Button* button : screen->GetComponentsInChildren<engine::Button>(true))
        for (const engine::SceneEventCall& call : button->onClick.calls)
            calls.emplace(call.component + "." + call.method, call.target.get());
    return calls;
}

// True when a button under `screen` calls `method` on `target`.
bool Calls(const engine::GameObject* screen, const std::string& method, const engine::GameObject* target) {
    // The result of ButtonCalls needs a name here, since the iterators of equal_range point into
    // it.
    const auto calls = ButtonCalls(screen);
    auto [from, to] = calls.equal_range(method);
    // Targets are compared by address, so a call on another object with the same component does
    // not count. The null check comes first because a call without a target would otherwise match
    // a missing one.
    return target && std::any_of(from, to, [&](const auto& call) { return call.second == target; });
}

// One label with some text is enough; a missing screen or one with only empty labels gives false.
bool HoldsText(const engine::GameObject* screen) {
    if (!screen) return false;
    const auto texts = screen->GetComponentsInChildren<engine::Text>(true);
    return std::any_of(texts.begin(), texts.end(), [](const engine::Text* t) { return !t->text.empty(); });
}

// The parameter is a scene name, so each scene is a test of its own with a fresh world.
class EveryLevelScene : public HudScenesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryLevelScene, HoldsTheWholeHudWiredToItsController) {
    // Both values are set before the scene opens and are read back from its labels below: level id
    // 0 as "01" and 1500 coins as "1.5K".
    GameData::SetVisibleLevelId(0);
    GameData::SetCoins(1500);
    Open(GetParam());
    GameManager* manager = GameManager::Instance.get();
    // An ASSERT, since everything below reads through the manager.
    ASSERT_TRUE(manager);
    const engine::GameObject* controller = &manager->gameObject();
    // The first element spells out std::pair so that the element type of the list can be deduced;
    // the braced ones after it are converted to that type.
    for (const auto& [name, screen] : {std::pair{"Tutorial", manager->Tutorial}, {"Menu", manager->Menu},
                                       {"GamePlayScreen", manager->GamePlayScreen}, {"LvlFailscreen", manager->LvlFailscreen},
                                       {"LvlFailscreenOnEnd", manager->LvlFailscreenOnEnd}})
        EXPECT_TRUE(screen) << "the controller knows its " << name;
    EXPECT_TRUE(HoldsText(manager->Tutorial.get())) << "the tutorial hint says what to do";
    EXPECT_TRUE(HoldsText(manager->Menu.get())) << "the menu says what to do";
    EXPECT_TRUE(Calls(manager->LvlFailscreen.get(), "GameManager.Revive", controller)) << "revive";
    EXPECT_TRUE(Calls(manager->LvlFailscreen.get(), "GameManager.Restart", controller)) << "restart";
    EXPECT_TRUE(Calls(manager->LvlFailscreenOnEnd.get(), "GameManager.RestartOnFail", controller)) << "try again";
    engine::GameObject* settings = Path("Canvas/Settings");
    ASSERT_TRUE(settings->GetComponent<SettingsPanel>());
    EXPECT_TRUE(Calls(manager->Menu.get(), "SettingsPanel.showSettings", settings)) << "the gear opens the settings";

    // The cast gives null both for an unset generator and for one of another class, so the one
    // assertion below covers both.
    auto* generator = dynamic_cast<CoinsGenerator*>(manager->coinGenerator.get());
    ASSERT_TRUE(generator) << "the controller's coin generator is the fly-out";
    EXPECT_EQ(generator->endingPosition.get(), Path("Canvas/Coins/Icon")) << "coins fly to the counter's icon";
    EXPECT_GE(generator->PollingArray.size(), 10u);
    for (const auto& coin : generator->PollingArray) EXPECT_TRUE(coin);
    const auto* counter = Path("Canvas/Coins/Count")->GetComponent<UIUpdate>();
    ASSERT_TRUE(counter && counter->Text);
    EXPECT_EQ(counter->Text->text, "1.5K");
    EXPECT_TRUE(manager->FinishLine) << "the progress bar measures to the finish line";

    // From here the order matters: the press has to bring up the gameplay screen before its level
    // number and progress bar are read, and the fail comes last because it changes the screens.
    StartRun();
    ASSERT_TRUE(manager->GamePlayScreen->activeInHierarchy()) << "a press on the counter goes through to the steering area";
    const auto* number = Path("Canvas/GamePlayScreen/LevelNumber")->GetComponent<LevelId_Text>();
    ASSERT_TRUE(number && number->txt);
    EXPECT_EQ(number->txt->text, "01");
    const auto* bar = Path("Canvas/GamePlayScreen/ProgressBar")->GetComponent<levelProgressBar>();
    ASSERT_TRUE(bar && bar->progressBar);
    // A small margin instead of exact zero, because a frame has already run since the press.
    EXPECT_LE(bar->progressBar->fillAmount(), 0.05f) << "the bar starts empty";

    manager->LvlFail();
    EXPECT_TRUE(manager->LvlFailscreen->activeInHierarchy()) << "a fail shows the fail screen";
}

// The scene names are gathered when the tests are registered, before any fixture exists, so
// ShippedLevelScenes cannot rely on a test's world.
INSTANTIATE_TEST_SUITE_P(BuildList, EveryLevelScene, ::testing::ValuesIn(ShippedLevelScenes()),
                         [](const auto& c) {
                             // Test names may not hold spaces or punctuation, so "Game 1" becomes
                             // "Game1". Two scenes that differ only in such characters would
                             // clash. The cast is needed because isalnum is undefined for negative
                             // char values.
                             std::string name = c.param;
                             std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                             return name;
                         });

// The run is started first because the level number and the bar belong to the gameplay screen,
// which comes up with the press.
TEST_F(HudScenesTest, TheHudSitsAlongTheTopOfThePortraitCanvas) {
    Open("Game 1");
    StartRun();
    const engine::UiRect level = Rect("Canvas/GamePlayScreen/LevelNumber");
    const engine::UiRect bar = Rect("Canvas/GamePlayScreen/ProgressBar");
    const engine::UiRect coins = Rect("Canvas/Coins");
    const engine::UiRect canvas{glm::vec2(0.0f), glm::vec2(1080.0f, 1920.0f)};
    for (const auto& [name, r] : {std::pair{"level number", level}, {"progress bar", bar}, {"coin counter", coins}}) {
        SCOPED_TRACE(name);
        EXPECT_GE(r.min.x, canvas.min.x);
        EXPECT_LE(r.max.x, canvas.max.x);
        EXPECT_LE(r.max.y, canvas.max.y);
        // The lower edge has to lie at 0.85 * 1920 = 1632 or above.
        EXPECT_GE(r.min.y, canvas.max.y * 0.85f) << "in the top band";
    }
    EXPECT_LT(level.max.x, bar.min.x) << "level number left of the bar";
    EXPECT_LT(bar.max.x, coins.min.x) << "bar left of the counter";
    // 540 is half the canvas width of 1080.
    EXPECT_NEAR(bar.center().x, 540.0f, 1.0f) << "the bar is centred";
    const engine::UiRect icon = Rect("Canvas/Coins/Icon");
    const engine::UiRect count = Rect("Canvas/Coins/Count");
    EXPECT_LE(icon.max.x, count.min.x + 1.0f) << "the coin icon beside the count";
}

TEST_F(HudScenesTest, CompletingALevelFliesCoinsToTheCounterWhileItCountsUp) {
    GameData::SetCoins(0);
    Open("Game 1");
    StartRun();
    auto* generator = dynamic_cast<CoinsGenerator*>(GameManager::Instance->coinGenerator.get());
    ASSERT_TRUE(generator);
    const UIUpdate& counter = *Path("Canvas/Coins/Count")->GetComponent<UIUpdate>();
    const int reward = GameManager::Instance->TempTotalCash;
    // A reward within the threshold would switch the text once, with no value in between, and the
    // check for counting in steps below could not hold.
    ASSERT_GT(reward, counter.threshold);

    GameManager::Instance->LvlComplete(5.0f);
    // Coins land on the middle of the counter's coin icon.
    const glm::vec2 icon = Path("Canvas/Coins/Icon")->GetComponent<engine::RectNode>()->screenRect().center();
    // Created before the first frame after completion, with every coin taken as hidden, so no coin
    // that sets off is missed.
    FlightCounter flights(*generator);
    int arrived = 0;
    std::vector<int> shown;
    // 240 frames are four seconds at 60 frames a second, time for the flight and the count to
    // finish.
    for (int frame = 0; frame < 240; ++frame) {
        tw.Step();
        flights.Sample();
        // This counts sightings, not coins: a coin that stays within 2 pixels of the icon for
        // three frames adds three. The check below therefore asks only for more than zero.
        for (const auto& coin : generator->PollingArray)
            if (coin->gameObject().activeSelf() && glm::distance(ScreenPoint(&coin->gameObject()), icon) < 2.0f) ++arrived;
        // Repeated values are dropped, so the list holds the first value seen and then each
        // change. More than two entries mean that something was shown between the start and the
        // final total.
        if (shown.empty() || shown.back() != counter.lastVisible) shown.push_back(counter.lastVisible);
    }
    // A pool coin that is hidden and sent off again counts as another flight, so this compares
    // flights, not pool size.
    EXPECT_EQ(flights.flights, generator->totalNumOfCoins);
    EXPECT_GT(arrived, 0) << "coins reach the counter";
    EXPECT_EQ(BusyCoins(*generator), 0);
    EXPECT_GT(shown.size(), 2u) << "the counter counts up in steps";
    EXPECT_EQ(shown.back(), reward);
    EXPECT_EQ(counter.Text->text, GameData::Sortrn(static_cast<float>(reward)));
}

}  // namespace
}  // namespace game::testing
