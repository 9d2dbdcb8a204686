// Speed changes: the slow-down timer, boosts and knock-backs, each a timed sequence that may
// overlap others, and the scripted stumble. Timings hold within a frame.
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/runner/RunnerFixture.h"

namespace game::testing {
namespace {

// Measures the runner's speed over game time at 60 frames per second. Each test starts a
// slow-down, boost, knock-back or stumble on a mother already running at 10, then steps frames
// until the speed reaches or leaves a value, and compares the seconds taken with the expected
// ramp. Consecutive waits are added up, because each one starts where the previous one stopped.
// The tolerance is one frame (about 0.0167 s) plus 0.001 for rounding, since a change can only be
// noticed at a frame's end.
constexpr float kTolerance = kFrame60 + 1e-3f;

class SpeedChangeTest : public RunnerTest {
protected:
    SpeedChangeTest() : RunnerTest(kFrame60) {
        MakeGround();
        MakePlayer();
        player->OnStartMove();
        tw.Step();
    }
    // Yields -1 if the value is not reached in time, which then fails the caller's comparison with
    // a positive time.
    float Speed() const { return player->ForwordSpeed; }
    /// Seconds until the speed is `value` (to a thousandth).
    float UntilSpeed(float value, float maxSeconds = 10.0f) {
        return SecondsUntil([&] { return std::abs(Speed() - value) < 1e-3f; }, maxSeconds);
    }
    // Meant to be called while the speed is at `value`, to time how long a plateau lasts; called
    // off the plateau, the condition already holds.
    float UntilSpeedLeaves(float value, float maxSeconds = 10.0f) {
        return SecondsUntil([&] { return std::abs(Speed() - value) >= 1e-3f; }, maxSeconds);
    }
};

TEST_F(SpeedChangeTest, ASlowDownHalvesTheSpeedForItsTimeAndComesBack) {
    ASSERT_EQ(player->tempSpeed, 10.0f);
    player->SlowTimer = 0.5f;
    // The ramp from 10 down to 5 takes 0.2 s and runs inside the timer's 0.5 s; the way back
    // starts when the timer ends and takes another 0.125 s, so she is at 10 again after 0.625 s.
    const float halved = UntilSpeed(5.0f);
    EXPECT_NEAR(halved, 0.2f, kTolerance);
    const float back = UntilSpeed(10.0f);
    EXPECT_NEAR(halved + back, 0.5f + 0.125f, kTolerance);
    EXPECT_EQ(player->SlowTimer, 0.0f);
    tw.RunSeconds(0.5f);
    EXPECT_EQ(Speed(), 10.0f);
}

TEST_F(SpeedChangeTest, ABoostRaisesTheSpeedByItsFactorForItsTime) {
    player->DoBoost(3.0f, 1.5f);
    EXPECT_EQ(player->BabyAnim->speed, 1.5f) << "the baby hurries along";
    const float up = UntilSpeed(15.0f);
    EXPECT_NEAR(up, 0.2f, kTolerance);
    const float held = UntilSpeedLeaves(15.0f);
    // The 3 s include the 0.2 s ramp up to 10 × 1.5 = 15, so the plateau itself lasts about 2.8 s;
    // the ramp down follows after them and ends at 3.2 s.
    EXPECT_NEAR(up + held, 3.0f, kTolerance);
    EXPECT_EQ(player->BabyAnim->speed, 1.0f);
    const float down = UntilSpeed(10.0f);
    EXPECT_NEAR(up + held + down, 3.2f, kTolerance);
}

TEST_F(SpeedChangeTest, NoBoostWhileTheBabyHasWings) {
    engine::GameObject* wings = tw.Create("Wings");
    player->Wings = wings;
    player->DoBoost(3.0f, 1.5f);
    tw.RunSeconds(1.0f);
    EXPECT_EQ(Speed(), 10.0f);
    // A refused boost must leave the baby's animation alone too, not just the speed.
    EXPECT_EQ(player->BabyAnim->speed, 1.0f);

    wings->SetActive(false);
    player->DoBoost(3.0f, 1.5f);
    tw.RunSeconds(1.0f);
    EXPECT_EQ(Speed(), 15.0f) << "hidden wings do not stop a boost";
}

TEST_F(SpeedChangeTest, ABoostOfAHeldRunnerWaitsAFrameThenRuns) {
    player->TempStop = true;
    player->DoBoost(1.0f, 2.0f);
    EXPECT_EQ(player->BabyAnim->speed, 1.0f) << "not yet: she is held";
    tw.Step();
    // The baby's rate is 1.5 here as well, though the factor is 2: it does not follow the boost's
    // factor.
    EXPECT_EQ(player->BabyAnim->speed, 1.5f);
    tw.RunSeconds(0.5f);
    EXPECT_EQ(Speed(), 20.0f) << "speed changes go on while she is held";
}

TEST_F(SpeedChangeTest, AKnockBackPushesHerBackHoldsAndRecovers) {
    player->Hurdle(&player->gameObject());
    // Three phases, counted from the hit: down to -3 by 0.1 s, held until 0.6 s, back at 10 by 1.1
    // s.
    const float pushed = UntilSpeed(-3.0f);
    EXPECT_NEAR(pushed, 0.1f, kTolerance);
    const float held = UntilSpeedLeaves(-3.0f);
    EXPECT_NEAR(pushed + held, 0.6f, kTolerance);
    const float recovered = UntilSpeed(10.0f);
    EXPECT_NEAR(pushed + held + recovered, 1.1f, kTolerance);

    ASSERT_EQ(vibrations.size(), 1u);
    EXPECT_GE(vibrations[0], 55);
    EXPECT_LE(vibrations[0], 64);
    EXPECT_EQ(sounds, std::vector<std::string>{"Curse2 1"});
}

TEST_F(SpeedChangeTest, KnockBackVibrationsVaryOverTheirRange) {
    std::set<int> seen;
    // No frame is stepped between the hits, so each vibration has to be requested inside the call
    // itself. With ten equally likely values, 200 draws miss a given one with a chance of 0.9^200,
    // under one in a billion.
    for (int i = 0; i < 200; ++i) player->Hurdle(&player->gameObject());
    seen.insert(vibrations.begin(), vibrations.end());
    EXPECT_EQ(*seen.begin(), 55);
    EXPECT_EQ(*seen.rbegin(), 64);
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(SpeedChangeTest, AKnockBackDuringABoostRecoversToTheBoostedSpeedAndTheBoostStillEnds) {
    player->DoBoost(3.0f, 1.5f);
    tw.RunSeconds(1.0f);
    ASSERT_EQ(Speed(), 15.0f);
    player->Hurdle(&player->gameObject());
    // The knock starts 1 s into the boost, so its recovery is over at 2.1 s, before the boost's 3
    // s are up; the last check falls at 3.25 s, just after the ramp down ends at 3.2 s.
    tw.RunSeconds(0.15f);
    EXPECT_EQ(Speed(), -3.0f);
    tw.RunSeconds(1.0f);  // 2.15 s into the boost
    EXPECT_EQ(Speed(), 15.0f) << "the knock-back returns to the speed it found";
    tw.RunSeconds(1.1f);
    EXPECT_EQ(Speed(), 10.0f) << "the boost's own end was not cancelled";
}

TEST_F(SpeedChangeTest, KnocksInARowRecoverToTheSpeedBeforeTheFirst) {
    for (int knock = 0; knock < 4; ++knock) {
        player->Hurdle(&player->gameObject());
        // Recovery runs from 0.6 s to 1.1 s after a hit, so at 0.7 s she is still below 10. A
        // knock that stored this speed as its goal would leave her slower each time.
        tw.RunSeconds(0.7f);  // each one lands while the last is recovering
    }
    tw.RunSeconds(1.0f);
    EXPECT_EQ(Speed(), 10.0f) << "she runs at her speed again, not slower for every knock";
    player->DoBoost(1.0f, 1.5f);
    tw.RunSeconds(0.5f);
    player->Hurdle(&player->gameObject());
    tw.RunSeconds(1.2f);
    EXPECT_EQ(Speed(), 15.0f) << "a later knock takes the speed it finds again";
}

TEST_F(SpeedChangeTest, ASecondSlowDownWhileSlowedOnlyExtendsIt) {
    player->SlowTimer = 0.5f;
    tw.RunSeconds(0.3f);
    ASSERT_EQ(Speed(), 5.0f);
    player->SlowTimer = 0.5f;
    // The second timer starts at 0.3 s and runs to 0.8 s; this check at 0.6 s lies beyond the
    // first timer's end, leaving 0.2 s of slowness plus the 0.125 s ramp.
    tw.RunSeconds(0.3f);
    EXPECT_EQ(Speed(), 5.0f) << "half of the base speed, not a half of a half";
    EXPECT_NEAR(UntilSpeed(10.0f), 0.2f + 0.125f, 2.0f * kTolerance);
}

TEST_F(SpeedChangeTest, AStumbleHoldsHerWhileTheAnimationDrivesThenLetsHerRunOn) {
    const glm::vec3 before = player->transform().position();
    player->Fall();
    EXPECT_TRUE(player->TempStop);
    EXPECT_TRUE(player->PrincessAnim->applyRootMotion);
    EXPECT_NEAR(player->transform().position().y, before.y + 0.1f, 1e-5f);
    EXPECT_EQ(vibrations, std::vector<int>{50});

    tw.RunSeconds(1.7f);
    // The hold lasts 1.8 s in all: still on at 1.7 s, released about 0.1 s later, when root motion
    // goes off and the 0.1 lift is taken back.
    EXPECT_TRUE(player->TempStop);
    EXPECT_NEAR(player->transform().position().z, before.z, 1e-5f) << "held: no forward motion";
    EXPECT_NEAR(SecondsUntil([&] { return !player->TempStop; }), 0.1f, kTolerance);
    EXPECT_FALSE(player->TempStop);
    EXPECT_FALSE(player->PrincessAnim->applyRootMotion);
    EXPECT_NEAR(player->transform().position().y, before.y, 1e-5f) << "lowered again";
    tw.Step();
    EXPECT_GT(player->transform().position().z, before.z);
}

}  // namespace
}  // namespace game::testing
