// Standing, running, stopping and resuming under the level controller, with the follow camera
// and the carried stack driven every frame.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/runner/RunnerFixture.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

class RunStateTest : public RunnerTest {
protected:
    // She is built far from the start object, at (-2, 0, -30) instead of (1, 0, 4), so standing at
    // the start proves that the controller moved her. Her speed is set before the controller
    // exists because the reset reads it. The camera begins hidden, so finding it active later
    // shows that the run switched it on. The closing step lets the controller do its reset.
    void Build(LevelType type) {
        MakeTouchField();
        MakeGround();
        start = tw.Create("Start");
        start->transform().SetPosition({1.0f, 0.0f, 4.0f});
        player = MakePlayer({-2.0f, 0.0f, -30.0f});
        player->ForwordSpeed = 8.0f;
        camera = MakeCamera(&player->gameObject());
        camera->offset = {0.0f, 5.5f, -7.0f};
        camera->gameObject().SetActive(false);
        manager = MakeManager(type, start, player, camera);
        tw.Step();
    }
    engine::Animator& mother() { return *player->PrincessAnim; }
    engine::Animator& baby() { return *player->BabyAnim; }

    engine::GameObject* start = nullptr;
    CamFollow* camera = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(RunStateTest, TheControllerResetsHerStandingAtTheLevelsStart) {
    Build(LevelType::BabyRaise);
    EXPECT_EQ(player->transform().position(), glm::vec3(1.0f, 0.0f, 4.0f));
    EXPECT_TRUE(player->TempStop);
    EXPECT_EQ(player->tempSpeed, 8.0f) << "the base speed is the speed at reset";
    EXPECT_EQ(player->minWidth, -3.0f);
    EXPECT_EQ(player->maxWidth, 3.0f);
    EXPECT_TRUE(mother().IsTriggerSet("Idle"));
    EXPECT_TRUE(baby().IsTriggerSet("Idle"));

    tw.RunSeconds(1.0f);
    EXPECT_EQ(player->transform().position(), glm::vec3(1.0f, 0.0f, 4.0f)) << "standing until the run starts";
}

TEST_F(RunStateTest, TheFirstPressStartsTheRunAndShowsTheFollowCamera) {
    Build(LevelType::BabyRaise);
    Press();
    tw.Step(2);
    EXPECT_FALSE(player->TempStop);
    EXPECT_TRUE(camera->gameObject().activeSelf());
    EXPECT_TRUE(mother().IsTriggerSet("Walk"));
    tw.RunSeconds(1.0f);
    // From z = 4 she covers 8 units in the second. The tolerance of 0.2 takes up the distance run
    // in the frames around the press.
    EXPECT_NEAR(player->transform().position().z, 4.0f + 8.0f, 0.2f);
}

// Beside the baby's trigger, each row gives the number the mother's animator should hold in "val":
// 1 for the evil walk and 0 for the other kinds.
struct StartCase {
    const char* what;
    LevelType type;
    const char* babyTrigger;
    float motherVal;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.what; }

class RunStartByKindTest : public RunStateTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RunStartByKindTest, TheBabyStartsTheWayItsLevelKindMoves) {
    const StartCase& c = GetParam();
    Build(c.type);
    // The start is called directly and no frame follows, so the triggers are read just as it set
    // them.
    player->OnStartMove();
    EXPECT_TRUE(mother().IsTriggerSet("Walk"));
    EXPECT_EQ(mother().GetFloat("val"), c.motherVal);
    // All three triggers are checked, so exactly one may be set and a leftover from another kind
    // fails. The std::string compares the text; two const char pointers would compare addresses.
    for (const char* trigger : {"Run", "Crawl", "Walk"})
        EXPECT_EQ(baby().IsTriggerSet(trigger), std::string(trigger) == c.babyTrigger) << trigger;
}

// The lambda puts `what` into the test's name, where GoogleTest takes only letters, digits and
// underscores. That is why these rows have no spaces, unlike rows that are only printed.
INSTANTIATE_TEST_SUITE_P(Kinds, RunStartByKindTest,
                         ::testing::Values(StartCase{"SnatchRun", LevelType::SnatchRun, "Run", 0.0f},
                                           StartCase{"BabyMakeOver", LevelType::BabyMakeOver, "Crawl", 0.0f},
                                           StartCase{"BabyRaise", LevelType::BabyRaise, "Walk", 0.0f},
                                           StartCase{"RoomDecor_mother_walks_evil", LevelType::RoomDecor, "Walk", 1.0f}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST_F(RunStateTest, InASnatchRunTheCrowdMayFollowTwoSecondsAfterTheStart) {
    Build(LevelType::SnatchRun);
    player->OnStartMove();
    // The checks at 1.9 and 2.1 seconds close in on the delay from both sides without depending on
    // the exact frame. Stopping has to take the permission back at once.
    tw.RunSeconds(1.9f);
    EXPECT_FALSE(player->canFollowMe);
    tw.RunSeconds(0.2f);
    EXPECT_TRUE(player->canFollowMe);
    player->StopPlayer();
    EXPECT_FALSE(player->canFollowMe);
}

TEST_F(RunStateTest, StoppingStandsHerAndResumingRunsOnFromThere) {
    Build(LevelType::BabyRaise);
    player->OnStartMove();
    tw.RunSeconds(0.5f);
    // "Idle" is still set from the reset at the level's start. Without clearing it, the check
    // after the stop would pass even if StopPlayer set nothing.
    mother().ResetTrigger("Idle");
    player->StopPlayer();
    EXPECT_TRUE(player->TempStop);
    EXPECT_TRUE(mother().IsTriggerSet("Idle"));
    const glm::vec3 stopped = player->transform().position();
    tw.RunSeconds(0.5f);
    EXPECT_EQ(player->transform().position(), stopped);

    // A fail froze her and took her collider; the revive gives both back.
    mother().speed = 0.0f;
    player->gameObject().GetComponent<engine::Collider>()->SetEnabled(false);
    player->ResetAgain();
    EXPECT_FALSE(player->TempStop);
    EXPECT_EQ(mother().speed, 1.0f);
    EXPECT_TRUE(player->gameObject().GetComponent<engine::Collider>()->enabled());
    tw.RunSeconds(0.5f);
    // Half a second at speed 8 is 4 units, so more than 3 shows that she is back at full speed and
    // continues from where she stopped, not from the level's start.
    EXPECT_GT(player->transform().position().z, stopped.z + 3.0f);
}

TEST_F(RunStateTest, TheRunnerPlacesTheFollowCameraEveryFrameWhileAllowed) {
    Build(LevelType::BabyRaise);
    player->OnStartMove();
    player->transform().SetPosition({3.0f, 0.0f, 10.0f});
    tw.Step();
    // Her position is read after the step, because she moves on within it. The camera has to match
    // the place she reached in that same frame, 7 units behind it, so it is placed after her move.
    const glm::vec3 p = player->transform().position();
    EXPECT_NEAR(camera->transform().position().x, 2.0f, 1e-4f) << "two thirds of her x of 3";
    EXPECT_NEAR(camera->transform().position().z, p.z - 7.0f, 1e-4f);

    // She keeps running for the next half second, so a camera that still followed would have moved
    // about 4 units.
    player->canCameraFollow = false;
    const glm::vec3 left = camera->transform().position();
    tw.RunSeconds(0.5f);
    EXPECT_EQ(camera->transform().position(), left);
}

// `calls` is the full list expected from both lines together. An empty list means that neither
// line may be touched.
struct HurdleCase {
    const char* what;
    LevelType type;
    Strings calls;
};

void PrintTo(const HurdleCase& c, std::ostream* out) { *out << c.what; }

class HurdleByKindTest : public RunStateTest, public ::testing::WithParamInterface<HurdleCase> {};

TEST_P(HurdleByKindTest, AHurdleCostsTheLineOfItsLevelKindAnItem) {
    const HurdleCase& c = GetParam();
    Build(c.type);
    Strings calls;
    // Pointers to members let one loop fill both fields. Both lines are attached for every kind
    // and write to one shared list, so a call to the wrong line shows up as an extra entry.
    for (auto [field, name] : {std::pair{&PlayerMovement::GemRef, "Gems"}, std::pair{&PlayerMovement::CrownRef, "Crowns"}}) {
        auto* line = tw.Create(name)->AddComponent<FakeLine>();
        line->calls = &calls;
        player->*field = line;
    }
    player->CanMoveForword = false;  // no sway calls in the way
    // The object's name comes back in the recorded call, which shows that the line was handed this
    // very object.
    player->Hurdle(tw.Create("Gem 3"));
    EXPECT_EQ(calls, c.calls);
    // The sound plays once for every kind, including the one whose line list stays empty.
    EXPECT_EQ(sounds, Strings{"Curse2 1"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, HurdleByKindTest,
                         ::testing::Values(HurdleCase{"CrownStack", LevelType::CrownStack, {"Crowns.KillMold Gem 3 sound"}},
                                           HurdleCase{"GemStack", LevelType::GemStack, {"Gems.KillMold Gem 3 sound"}},
                                           HurdleCase{"BabyRaise_has_no_line", LevelType::BabyRaise, {}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST_F(RunStateTest, TheCarriedLinesSwayEveryFrameWhileSheMayMoveForward) {
    Build(LevelType::GemStack);
    Strings calls;
    auto* gems = tw.Create("Gems")->AddComponent<FakeLine>();
    gems->calls = &calls;
    auto* crowns = tw.Create("Crowns")->AddComponent<FakeLine>();
    crowns->calls = &calls;
    player->GemRef = gems;
    player->CrownRef = crowns;
    // The run has not been started, so she is standing. Two frames give four calls, with the gems
    // ahead of the crowns in each, and the shared list keeps that order.
    tw.Step(2);
    EXPECT_EQ(calls, (Strings{"Gems.LerpMethod", "Crowns.LerpMethod", "Gems.LerpMethod", "Crowns.LerpMethod"}))
        << "even while she stands";
    // The list is emptied first, so whatever it holds afterwards comes from the two frames with
    // forward movement off. The flag CanMoveForword decides the sway, not whether she is running.
    calls.clear();
    player->CanMoveForword = false;
    tw.Step(2);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace game::testing
