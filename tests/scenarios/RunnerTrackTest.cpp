// The bot on the runner's test track, whose items and doors move the meter and the mother's
// costume: the good policy dresses her up to the top grade, the bad one drags her down until the
// emptied meter fails the run.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/runner/PlayerMovement.h"
#include "tests/scenarios/Session.h"

namespace game::testing {
namespace {

int Costume() {
    GameManager* manager = GameManager::Instance.get();
    PlayerMovementBase* player = manager ? manager->Player.get() : nullptr;
    return player && player->motherCoustume ? player->motherCoustume->index : -1;
}

bool Held() {
    GameManager* manager = GameManager::Instance.get();
    return manager && manager->Player && manager->Player->TempStop;
}

float RunnerZ() {
    GameManager* manager = GameManager::Instance.get();
    return manager && manager->Player ? manager->Player->transform().position().z : 0.0f;
}

TEST(RunnerTrackScenario, TheGoodPolicyRaisesTheMotherToTheTopGrade) {
    Session s(BotPolicy::Good);
    s.Open("Runner Track");
    // Past the last door, or held at the finish line.
    ASSERT_TRUE(s.RunUntil([&] { return RunnerZ() > 185.0f || (s.bot().stats().runsStarted > 0 && Held()); }, 40.0f))
        << s.Trace();
    EXPECT_EQ(Costume(), 4) << s.Trace();
    EXPECT_EQ(s.Progressions(), std::vector<std::string>{"LVL_0_0_Start"});
    EXPECT_EQ(s.bot().stats().runsStarted, 1);
}

TEST(RunnerTrackScenario, TheBadPolicyEmptiesTheMeterAndFailsTheRun) {
    Session s(BotPolicy::Bad);
    s.Open("Runner Track");
    ASSERT_TRUE(s.RunUntil([&] { return CountOf(s.Progressions(), "LVL_0_0_Fail") == 1; }, 40.0f)) << s.Trace();
    EXPECT_EQ(Costume(), 0);
    EXPECT_TRUE(Held()) << "held where she failed";
    EXPECT_EQ(s.Customs("GameData"), (std::vector<std::string>{"LVL_0_0 _Start", "LVL_0_0 _Fail"}));
}

}  // namespace
}  // namespace game::testing
