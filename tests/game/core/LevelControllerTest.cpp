// The level controller's run: start, fails, restart, the finish-line hand-over and completion.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/ads/AdsManager.h"
#include "game/services/ParticleManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelKinds.h"
#include "tests/game/core/FlowFixture.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

// OpenGame gives a test an opened scene whose track has had its step to load, and an empty call
// list, so that exact comparisons of Calls() cover just the run. Key writes and reported events
// are left as they are; a test that compares those after other activity clears them itself.
class LevelControllerTest : public FlowTest {
protected:
    void OpenGame(GameSceneSpec spec = {}, const std::string& scene = "Game 1") {
        // The step after opening lets the track load. Clearing comes last, because opening already
        // records Player.Reset.
        OpenScene(scene, GameSceneJson(spec));
        tw.Step();
        Calls().clear();
    }
    // Looked up at each call, because opening a scene brings a new player. A reference held across
    // OpenGame or a restart would refer to the old one.
    FakePlayer& player() { return *FindPath("Player")->GetComponent<FakePlayer>(); }
    /// Key writes of the four progress counters, in order.
    Strings CounterWrites() {
        Strings out;
        // rfind with position 0 is a test for a prefix, so VisibleSubLvlNo4 is not caught by
        // SubLvlNo and needs its own entry. The sub-level keys carry a slot number before the
        // equals sign; the others end at it.
        for (const std::string& w : store->writes)
            if (w.rfind("SubLvlNo", 0) == 0 || w.rfind("VisibleSubLvlNo", 0) == 0 || w.rfind("LevelNo=", 0) == 0 ||
                w.rfind("VisibleLevelId=", 0) == 0 || w.rfind("SideRunNo=", 0) == 0)
                out.push_back(w);
        return out;
    }
};

// "kind: piece piece" for custom events, "status: name" for progression events, in order.
Strings Reported(engine::MemoryAnalytics& analytics) {
    Strings out;
    // Custom events are listed first and progression events after them, whatever order they came
    // in. Expected lists must be grouped the same way.
    for (const auto& e : analytics.customs()) {
        std::string line = e.name + ":";
        for (const auto& piece : e.pieces) line += " " + piece;
        out.push_back(line);
    }
    for (const auto& e : analytics.progressions())
        out.push_back(std::string(engine::ProgressionStatusName(e.status)) + ": " + e.levels.at(0));
    return out;
}

TEST_F(LevelControllerTest, TheFirstPressOnTheSteeringAreaStartsTheRunOnce) {
    OpenGame();
    tw.Step(10);
    EXPECT_EQ(Calls(), Strings{}) << "the menu waits for a press";
    Press(kSteeringPoint);
    EXPECT_EQ(Calls(), Strings{"Player.OnStartMove"});
    EXPECT_FALSE(Shown("Canvas/Tutorial"));
    EXPECT_FALSE(Shown("Canvas/Menu"));
    EXPECT_FALSE(Shown("Cameras/MenuCam"));
    EXPECT_TRUE(Shown("Canvas/GamePlay"));
    EXPECT_TRUE(Shown("Cameras/Follow"));

    tw.Step(5);
    Release(kSteeringPoint);
    Tap(kSteeringPoint);
    EXPECT_EQ(Calls(), Strings{"Player.OnStartMove"}) << "later presses steer, they do not start again";
}

TEST_F(LevelControllerTest, FailsHoldThePlayerAndShowTheirScreen) {
    OpenGame();
    Tap(kSteeringPoint);
    manager().LvlFail();
    EXPECT_TRUE(player().TempStop);
    EXPECT_FLOAT_EQ(player().PrincessAnim->speed, 0.0f) << "she freezes in her pose";
    EXPECT_TRUE(Shown("Canvas/Fail"));
    EXPECT_FALSE(Shown("Canvas/FailEnd"));

    // Opened again because the first fail left the player stopped and its screen up, which would
    // spoil the checks below.
    OpenGame();
    Tap(kSteeringPoint);
    // Neither 0 nor 1, so a speed of 1 afterwards proves that the ending's fail sets it and does
    // not just leave it alone.
    player().PrincessAnim->speed = 0.5f;
    manager().LvlFailOnEnd();
    EXPECT_TRUE(player().TempStop);
    EXPECT_FLOAT_EQ(player().PrincessAnim->speed, 1.0f) << "at the ending she keeps playing";
    EXPECT_TRUE(Shown("Canvas/FailEnd"));
    EXPECT_FALSE(Shown("Canvas/Fail"));
}

TEST_F(LevelControllerTest, AMotherWithoutAnAnimationControllerStillFails) {
    OpenGame();
    player().PrincessAnim.reset();
    Tap(kSteeringPoint);
    manager().LvlFail();
    EXPECT_TRUE(Shown("Canvas/Fail"));
}

TEST_F(LevelControllerTest, BothRestartButtonsReloadTheOpenScene) {
    for (bool atTheEnding : {false, true}) {
        SCOPED_TRACE(atTheEnding ? "fail at the ending" : "fail during the run");
        OpenGame({}, "Game 2");
        // Used just for its address, to tell the new controller from the old; after the restart it
        // must not be dereferenced.
        GameManager* before = &manager();
        Tap(kSteeringPoint);
        if (atTheEnding)
            manager().LvlFailOnEnd();
        else
            manager().LvlFail();
        Tap(kRestartButton);
        ASSERT_TRUE(StepUntilSceneChange());
        EXPECT_EQ(scenes().activeScene().buildIndex(), 2);
        EXPECT_NE(GameManager::Instance.get(), before);
        EXPECT_TRUE(Shown("Canvas/Menu")) << "a fresh menu";
    }
}

struct FinishCase {
    const char* levelType;
    float fill;
    int costume;
    Strings atOnce;     // calls made at the finish line
    bool stairs;        // the stairs ending starts 1.5 s later
    bool failsAtEnd;
    bool keepsRunning;  // TempStop cleared again
};

TEST_F(LevelControllerTest, TheFinishLineHandsOverToTheLevelKindsEnding) {
    // CareerSelection and BabyMakeOver go by the bar: 0.19 fails and 0.2 is enough. BabyRaise goes
    // by the costume instead: index 1 passes with an empty bar, index 0 fails with a full one.
    // SnatchRun reaches the stairs with both at 0, and CrownStack makes no call and lets the
    // player run on.
    const FinishCase cases[] = {
        {"BrideMakeOver", 0.5f, 2, {"Prince.OnStartMove", "Dress.SetPrevious"}, false, false, false},
        {"WeddingMakeOver", 0.5f, 2, {"Prince.OnStartMove"}, false, false, false},
        {"BabyRaise", 0.0f, 1, {"Player.StopPlayer"}, true, false, false},
        {"BabyRaise", 1.0f, 0, {"Player.StopPlayer"}, false, true, false},
        {"SnatchRun", 0.0f, 0, {"Player.StopPlayer"}, true, false, false},
        {"CareerSelection", 0.19f, 2, {"Player.StopPlayer"}, false, true, false},
        {"CareerSelection", 0.2f, 0, {"Player.StopPlayer"}, true, false, false},
        {"BabyMakeOver", 0.19f, 2, {"Player.StopPlayer"}, false, true, false},
        {"BabyMakeOver", 0.2f, 2, {"Player.StopPlayer"}, true, false, false},
        {"RoomDecor", 0.5f, 2, {"Player.StopPlayer", "Decor.InitEnding"}, false, false, false},
        {"GemStack", 0.5f, 2, {"Gem.StartEnding"}, false, false, false},
        {"CrownStack", 0.5f, 2, {}, false, false, true},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.levelType << ", fill " << c.fill << ", costume " << c.costume);
        GameSceneSpec spec;
        spec.levelType = c.levelType;
        spec.barFill = c.fill;
        spec.costumeIndex = c.costume;
        OpenGame(spec);
        Tap(kSteeringPoint);
        Calls().clear();

        manager().OnFinishLine();
        EXPECT_EQ(Calls(), c.atOnce);
        EXPECT_FALSE(Shown("Canvas/GamePlay"));
        EXPECT_EQ(player().TempStop, !c.keepsRunning);
        EXPECT_EQ(Shown("Canvas/FailEnd"), c.failsAtEnd);
        // Both outcomes of a stairs kind, success and fail, make just this one call. RoomDecor
        // adds Decor.InitEnding, so it does not count and its trail stays.
        const bool stairsKind = c.atOnce == Strings{"Player.StopPlayer"};
        EXPECT_EQ(Shown("Player/Trail"), !stairsKind) << "the trail goes at the stairs kinds' finish";

        // 1.4 s and then 0.2 s more bracket the 1.5 s delay. The list is not cleared between, so
        // the later expectation is the first one plus the stairs call.
        tw.RunSeconds(1.4f);
        EXPECT_EQ(Calls(), c.atOnce) << "nothing more before 1.5 s";
        tw.RunSeconds(0.2f);
        Strings later = c.atOnce;
        if (c.stairs) later.push_back("Stairs.OnPlayerStartMove");
        EXPECT_EQ(Calls(), later);
    }
}

TEST_F(LevelControllerTest, EveryKindHasAHandOverAndANewKindPlugsInWithoutTheController) {
    // Walks the values from 0 to CrownStack; a kind numbered above it is not covered until this
    // bound moves.
    for (int kind = 0; kind <= static_cast<int>(LevelType::CrownStack); ++kind)
        EXPECT_NE(LevelKinds::AtFinishLine(static_cast<LevelType>(kind)), nullptr) << "kind " << kind << " has no ending";

    // A kind the controller has never heard of: only its own registration says what happens.
    const auto newKind = static_cast<LevelType>(42);
    std::vector<bool> heldWhenHandedOver;
    // The callback reads TempStop at the moment of the hand-over, so the test sees that the player
    // is held before the ending runs. Each entry is one call.
    LevelKinds::Register(newKind, [&](GameManager& gm) { heldWhenHandedOver.push_back(gm.Player->TempStop); });
    OpenGame({});
    Tap(kSteeringPoint);
    manager().levelType = newKind;
    manager().OnFinishLine();
    EXPECT_EQ(heldWhenHandedOver, std::vector<bool>{true}) << "handed over once, with the runner held";
    // The callback refers to a local of this test, so it must be unregistered before the test
    // ends. The finish below also relies on this to meet a kind without an ending.
    LevelKinds::Register(newKind, nullptr);

    engine::testing::LogCapture log;
    manager().OnFinishLine();
    EXPECT_TRUE(log.Contains("no ending is registered for level kind 42")) << log.Joined();
    EXPECT_TRUE(player().TempStop);
}

TEST_F(LevelControllerTest, CompletionPaysAtOnceThenAdvancesTheCountersAndOpensTheIdleScene) {
    // The level number is set first, because the sub-level pair is kept per level number: the
    // sub-level setters below then fill slot 4.
    GameData::SetLevelNo(4);
    GameData::SetVisibleLevelId(7);
    GameData::SetVisibleSubLevelNo(1);
    GameData::SetSubLevelNo(1);
    GameData::SetCoins(30);
    OpenGame({}, "Game 5");
    ASSERT_EQ(manager().TempTotalCash, 101);
    store->writes.clear();

    manager().LvlComplete(3.0f);
    // Index 1 is worth 101, added to the 30 coins at once: 30 + 101 = 131.
    EXPECT_EQ(GameData::Coins(), 131);
    EXPECT_EQ(Calls(), Strings{"Coins.Generate(none, -1)"});
    tw.RunSeconds(2.9f);
    EXPECT_EQ(CounterWrites(), Strings{}) << "the counters wait for the delay";
    EXPECT_EQ(scenes().activeScene().name(), "Game 5");

    ASSERT_TRUE(StepUntilSceneChange());
    // The order matters: the sub-level pair is written while LevelNo is still 4. With LevelNo
    // moved to 5 first, a pair written by the current number would land in slot 5.
    EXPECT_EQ(CounterWrites(), (Strings{"SubLvlNo4=2", "VisibleSubLvlNo4=2", "LevelNo=5", "VisibleLevelId=8"}));
    EXPECT_EQ(scenes().activeScene().name(), "Idle Part");
    EXPECT_EQ(GameData::Coins(), 131) << "paid once";
}

// "Career Run" stands at build index 8: its pair of counters is slot 7.
TEST_F(LevelControllerTest, ASideRunPlaysFromItsOwnCountersAndLeavesTheCyclesAlone) {
    GameData::SetLevelNo(2);
    GameData::SetSubLevelNo(3);
    GameData::SetVisibleSubLevelNo(3);
    GameData::SetVisibleLevelId(7);
    GameData::SetSideRunNo(1);
    // The side run's pair differs from the cycle's 3 and 3, so a mix-up shows: index 1 pays 101,
    // while a visible 3 would mean a random pick.
    GameData::SetSubLevelNoAt(7, 1);
    GameData::SetVisibleSubLevelNoAt(7, 1);
    OpenGame({}, "Career Run");
    ASSERT_TRUE(manager().IsSideRun());
    EXPECT_EQ(manager().CounterSlot(), 7);
    EXPECT_EQ(manager().TempTotalCash, 101) << "its own second level";
    manager().startGame();
    store->writes.clear();

    manager().LvlComplete(0.0f);
    ASSERT_TRUE(StepUntilSceneChange());
    EXPECT_EQ(CounterWrites(), (Strings{"SubLvlNo7=2", "VisibleSubLvlNo7=2", "SideRunNo=2", "VisibleLevelId=8"}));
    EXPECT_EQ(scenes().activeScene().name(), "Idle Part");
    EXPECT_EQ(GameData::LevelNo(), 2) << "the cycle goes on where it was";
    EXPECT_EQ(GameData::SubLevelNo(), 3);
    // In LVL_7_1 the 7 is VisibleLevelId from before it advances, which here happens to equal the
    // slot, and the 1 is the slot's own visible number.
    const Strings reported = Reported(analytics());
    EXPECT_NE(std::find(reported.begin(), reported.end(), "Start: LVL_7_1_Start"), reported.end());
    EXPECT_NE(std::find(reported.begin(), reported.end(), "Complete: LVL_7_1_Complete"), reported.end());
}

TEST_F(LevelControllerTest, ASideRunsListPlayedThroughPicksAtRandomFromItsOwnList) {
    GameData::SetLevelNo(0);
    GameData::SetVisibleSubLevelNo(0);
    GameData::SetVisibleSubLevelNoAt(6, 3);
    GameData::SetSubLevelNoAt(6, 0);
    std::set<int> picked;
    for (int visit = 0; visit < 12; ++visit) {
        OpenGame({}, "Wedding Run");
        picked.insert(GameData::SubLevelNoAt(6));
    }
    // With even picks, twelve equal ones in a row have a chance of 3 * (1/3)^12, about 1 in
    // 177,000.
    EXPECT_GT(picked.size(), 1u) << "random once its three levels were played";
    EXPECT_EQ(GameData::SubLevelNo(), 0) << "the cycle's pair is not touched";
}

TEST_F(LevelControllerTest, AfterTheFifthSceneTheIdleSceneLeadsBackToTheFirst) {
    // This idle scene leaves by itself as it starts, so the second scene change below needs no
    // input.
    WriteFile("scenes/Idle Part.json", R"({"objects": [{"name": "Exit", "components": [{"type": "SceneSwitchOnStart"}]}]})");
    GameData::SetLevelNo(4);
    OpenGame({}, "Game 5");
    manager().LvlComplete(0.0f);
    ASSERT_TRUE(StepUntilSceneChange());
    // One past the last of the five slots, so code that runs in the idle scene can meet a number
    // outside 0..4.
    EXPECT_EQ(GameData::LevelNo(), 5) << "held at 5 until a game scene opens";
    ASSERT_TRUE(StepUntilSceneChange());
    EXPECT_EQ(scenes().activeScene().buildIndex(), 1);
    EXPECT_EQ(GameData::LevelNo(), 0);
}

class DrunkTest : public LevelControllerTest {
protected:
    engine::DistortionEffect& effect() { return *FindPath("Cameras/Main")->GetComponent<engine::DistortionEffect>(); }
    /// Takes the trigger back so that the next check sees only later ones.
    bool Fired(const char* trigger) {
        const bool set = player().PrincessAnim->IsTriggerSet(trigger);
        player().PrincessAnim->ResetTrigger(trigger);
        return set;
    }
};

TEST_F(DrunkTest, TheViewWobblesUpHoldsAndEasesOffThenTheMotherWalksOn) {
    OpenGame();
    Press(kSteeringPoint);
    // The result is dropped on purpose: this clears a Walk left by the start, so the checks below
    // see only the one that ends the effect.
    Fired("Walk");
    manager().DrunkEffect();
    EXPECT_TRUE(effect().enabled());
    EXPECT_TRUE(Fired("Drunk"));
    // The checks fall at 0.5, 1.05, 2.9, 3.5 and 4.1 s. They pin a rise over the first second,
    // full strength until 3 s and a fall that ends by 4 s.
    tw.RunSeconds(0.5f);
    EXPECT_GT(effect().strength, 0.5f);
    EXPECT_LT(effect().strength, 1.0f);
    tw.RunSeconds(0.55f);
    EXPECT_FLOAT_EQ(effect().strength, 1.0f);
    tw.RunSeconds(1.85f);
    EXPECT_FLOAT_EQ(effect().strength, 1.0f) << "held until 3 s after the start";
    tw.RunSeconds(0.6f);
    EXPECT_GT(effect().strength, 0.0f);
    EXPECT_LT(effect().strength, 1.0f);
    EXPECT_TRUE(effect().enabled());
    EXPECT_FALSE(Fired("Walk"));
    tw.RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(effect().strength, 0.0f);
    EXPECT_FALSE(effect().enabled());
    EXPECT_TRUE(Fired("Walk"));
}

TEST_F(DrunkTest, AFailSwitchesTheWobbleOff) {
    OpenGame();
    Press(kSteeringPoint);
    manager().DrunkEffect();
    tw.RunSeconds(1.5f);
    manager().LvlFail();
    EXPECT_FALSE(effect().enabled());
}

TEST_F(DrunkTest, WithoutAnEffectTheMotherStillWalksOnAfterFourSeconds) {
    OpenGame();
    // The walk must be timed apart from the effect: the checks at 3.9 and 4.1 s enclose the same
    // four seconds without one.
    manager().distortionEffect.reset();
    Press(kSteeringPoint);
    Fired("Walk");
    manager().DrunkEffect();
    EXPECT_TRUE(Fired("Drunk"));
    tw.RunSeconds(3.9f);
    EXPECT_FALSE(Fired("Walk"));
    tw.RunSeconds(0.2f);
    EXPECT_TRUE(Fired("Walk"));
}

TEST_F(LevelControllerTest, WeatherFollowsThePlayerAndOneKindReplacesTheOther) {
    OpenGame();
    // Away from the origin, so offsets from the player show up. Wind lands at x = 1 - 4.24 = -3.24
    // and z = 10 + 3 = 13, rain at x = 1 - 1 = 0 and z = 10 + 1.66 = 11.66.
    FindPath("Player")->transform().SetPosition({1.0f, 0.0f, 10.0f});
    std::string error;
    ASSERT_TRUE(engine::InvokeMethod(manager(), "SpawnWind", true, &error)) << error;
    engine::GameObject* wind = ParticleManager::Instance->particleData[0].particleHolder.get();
    ASSERT_NE(wind, nullptr);
    EXPECT_TRUE(wind->activeInHierarchy());
    EXPECT_EQ(wind->transform().parent(), &FindPath("Player")->transform());
    const glm::vec3 windAt = wind->transform().position();
    EXPECT_NEAR(windAt.x, -3.24f, 1e-4f);
    EXPECT_NEAR(windAt.y, 2.34f, 1e-4f);
    EXPECT_NEAR(windAt.z, 13.0f, 1e-4f);
    EXPECT_NEAR(wind->transform().eulerAngles().x, 270.0f, 1e-3f) << "pointing down, -90 degrees";
    EXPECT_TRUE(wind->GetComponent<engine::ParticleSystem>()->loop);

    ASSERT_TRUE(engine::InvokeMethod(manager(), "SpawnRain", false, &error)) << error;
    // The raw pointer can still be read here because the old weather is switched off and not
    // destroyed.
    EXPECT_FALSE(wind->activeInHierarchy()) << "the wind stops when the rain starts";
    engine::GameObject* rain = ParticleManager::Instance->particleData[1].particleHolder.get();
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->activeInHierarchy());
    const glm::vec3 rainAt = rain->transform().position();
    EXPECT_NEAR(rainAt.x, 0.0f, 1e-4f);
    EXPECT_NEAR(rainAt.y, 4.53f, 1e-4f);
    EXPECT_NEAR(rainAt.z, 11.66f, 1e-4f);
    EXPECT_FALSE(rain->GetComponent<engine::ParticleSystem>()->loop);
}

TEST_F(LevelControllerTest, TheScreenshotButtonShowsItsCameraThenItsPanel) {
    OpenGame();
    manager().HandleScreenShot();
    EXPECT_TRUE(Shown("Cameras/SSCamera"));
    EXPECT_FALSE(Shown("Canvas/ShotPanel"));
    tw.RunSeconds(1.05f);
    EXPECT_TRUE(Shown("Canvas/ShotPanel"));
}

TEST_F(LevelControllerTest, SetInstanceFindsTheOpenScenesController) {
    OpenGame();
    GameManager* open = &manager();
    // With the shared reference emptied and no scene opened, SetInstance has to find the
    // controller in the open scene itself.
    GameManager::Instance.reset();
    GameManager::SetInstance();
    EXPECT_EQ(GameManager::Instance.get(), open);
}


TEST_F(LevelControllerTest, AFreshInstallationReportsItsFirstLevelAsLvl00) {
    OpenGame();
    Press(kSteeringPoint);
    manager().LvlFail();
    EXPECT_EQ(Reported(analytics()), (Strings{"GameData: LVL_0_0 _Start", "GameData: LVL_0_0 _Fail", "Start: LVL_0_0_Start",
                                              "Fail: LVL_0_0_Fail"}));
}

TEST_F(LevelControllerTest, EveryMomentOfALevelIsReportedWithTheVisibleCounters) {
    GameData::SetVisibleLevelId(12);
    GameData::SetVisibleSubLevelNo(3);
    OpenGame();
    Press(kSteeringPoint);
    manager().LvlFailOnEnd();
    Tap(kRestartButton);  // "Try again"
    EXPECT_EQ(Reported(analytics()),
              (Strings{"GameData: LVL_12_3 _Start", "GameData: LVL_12_3 _FailEnd", "GameData: Restart_End",
                       "Start: LVL_12_3_Start", "Fail: LVL_12_3_FailEnd"}));
    ASSERT_TRUE(StepUntilSceneChange());

    analytics().Clear();
    // No press came after the restart, so no start event is expected beside the completion.
    manager().LvlComplete(1.0f);
    EXPECT_EQ(Reported(analytics()), Strings{}) << "completion is reported after the delay";
    ASSERT_TRUE(StepUntilSceneChange());
    EXPECT_EQ(Reported(analytics()), (Strings{"GameData: LVL_12_3 _Complet", "Complete: LVL_12_3_Complete"}))
        << "the counters from before they advance";
    EXPECT_EQ(GameData::VisibleLevelId(), 13);
}

TEST_F(LevelControllerTest, AGrantedReviveRaisesTheMeterAndRunsOnFromWhereSheStopped) {
    OpenGame();
    Press(kSteeringPoint);
    manager().LvlFail();
    Calls().clear();
    Tap(kReviveButton);
    EXPECT_TRUE(Shown("Canvas/Fail")) << "nothing until the ad has been watched";
    tw.RunSeconds(20.0f);  // load, then the whole rewarded ad
    EXPECT_FALSE(Shown("Canvas/Fail"));
    EXPECT_EQ(Calls(), (Strings{"Player.ResetAgain", "Bar.Updatebar(1.0)"}));
    EXPECT_FALSE(player().TempStop);
    Strings levelEvents;
    // Keeps only the level's own events, since others may be recorded around the ad. The four left
    // are start and fail, each once as a custom and once as a progression event.
    for (const std::string& line : Reported(analytics()))
        if (line.rfind("GameData:", 0) == 0 || line.find(": LVL_") != std::string::npos) levelEvents.push_back(line);
    EXPECT_EQ(levelEvents.size(), 4u) << "a revive reports nothing of the level's own";
}

TEST_F(LevelControllerTest, AReviveWithoutAnAdLeavesTheFailScreenUp) {
    engine::AdSettings noFill;
    // Both networks must stay empty; with one of them filling, an ad could still be shown and the
    // revive granted.
    noFill.primary.fillRate = 0.0f;
    noFill.mediation.fillRate = 0.0f;
    world().Module<engine::Platform>().ConfigureAds(noFill, 1, engine::AdTiming::GameTime);
    OpenGame();
    Press(kSteeringPoint);
    manager().LvlFail();
    Calls().clear();
    Tap(kReviveButton);
    tw.RunSeconds(20.0f);
    EXPECT_TRUE(Shown("Canvas/Fail"));
    EXPECT_TRUE(player().TempStop);
    EXPECT_EQ(Calls(), Strings{});
}

TEST_F(LevelControllerTest, OnlyTheRunsRestartAsksForAnInterstitial) {
    for (bool atTheEnding : {false, true}) {
        SCOPED_TRACE(atTheEnding ? "fail at the ending" : "fail during the run");
        OpenGame();
        Press(kSteeringPoint);
        // The list of shown ads runs on through both passes of the loop, so each pass counts from
        // here.
        const std::size_t before = adScreen().shown().size();
        if (atTheEnding)
            manager().LvlFailOnEnd();
        else
            manager().LvlFail();
        Tap(kRestartButton);
        tw.RunSeconds(2.0f);
        const std::size_t shown = adScreen().shown().size() - before;
        EXPECT_EQ(shown, atTheEnding ? 0u : 1u);
        if (shown) {
            EXPECT_EQ(adScreen().shown().back().kind, engine::AdKind::Interstitial);
        }
    }
}

TEST_F(LevelControllerTest, FailReviveAndCompletionEachPlayTheirCueUnderTheSoundSwitch) {
    OpenGame();
    Press(kSteeringPoint);
    manager().LvlFail();
    EXPECT_EQ(Sounds(), Strings{"Fail@1.0"});
    Tap(kReviveButton);
    EXPECT_EQ(Sounds(), (Strings{"Fail@1.0", "ButtonClick@1.0"}));

    // A volume of 0 does not skip the cue: it is still played and recorded, at 0.0.
    GameData::SetSoundVolume(0);
    manager().LvlComplete(1.0f);
    tw.RunSeconds(0.9f);
    EXPECT_EQ(Sounds().size(), 2u) << "the win waits for the delay";
    tw.RunSeconds(0.2f);
    EXPECT_EQ(Sounds().back(), "Win@0.0") << "the sound switch is off";
}

struct MemoryCase {
    int megabytes;
    bool decorated;
};

TEST_F(LevelControllerTest, SmallDevicesDropCloudsAndWaterAndEveryDeviceGetsTheBanner) {
    // 2048 and 2049 pin the limit: clouds and water need more than 2048 MB.
    const MemoryCase cases[] = {{1024, false}, {2048, false}, {2049, true}, {2900, true}, {8192, true}};
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.megabytes << " MB");
        world().Module<engine::Platform>().systemInfo() = engine::SystemInfo::Fixed(c.megabytes);
        // The size is kept across scene openings, so without this reset the 1024 MB of the first
        // case would hold for the rest.
        world().Module<RamCache>().RamSize = -1.0f;  // a new device: its memory is read anew
        OpenGame();
        EXPECT_EQ(Shown("Clouds"), c.decorated);
        EXPECT_EQ(Shown("Water"), c.decorated);
        tw.RunSeconds(1.5f);
        EXPECT_TRUE(world().Module<engine::Platform>().ads().IsBannerShowing(engine::AdNetworkId::Primary));
    }
}

}  // namespace
}  // namespace game::testing
