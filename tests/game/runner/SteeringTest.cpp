// Steering: drags turn her body within limits set by the room to each edge, push her sideways at
// a smoothed speed, and she stays inside the track.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/runner/RunnerFixture.h"

namespace game::testing {
namespace {

// Steers the runner through a real touch field: injected moves become the field's drag, and the
// tests read the outcome from DesireAngle, DesireMoveDir and her position. Frames last 0.02 s, so
// each frame of a Drag is one physics step with one drag sample. Every press is stepped once
// before the finger moves, which makes the press point the start of the drag. Tests of turning
// alone pin her sideways by giving ChangePathArea equal limits.
constexpr float kScreenWidth = 1080.0f;

class SteeringTest : public RunnerTest {
protected:
    SteeringTest() {
        MakeTouchField();
        MakeGround();
        MakePlayer();
        player->OnStartMove();
    }
    float X() const { return player->transform().position().x; }
    /// Her body's turn, in degrees from straight ahead (right is positive).
    float BodyYaw() const {
        const glm::vec3 f = player->transform().forward();
        // With x first and z second, facing along +z gives 0 and turning towards +x gives a
        // positive angle.
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

struct TurnLimitCase {
    const char* what;
    float x;         // where she is held
    float drag;      // screen widths per step
    float expected;  // degrees
};

TEST_F(SteeringTest, TheTurnIsLimitedByTheRoomTowardsEachEdge) {
    // The limit grows with the room on the side she turns to: 1.5 units allow 10 degrees and 3
    // units allow 20. It is capped at 30, so the 6 units from one edge to the other give 30 and
    // not 40.
    const TurnLimitCase cases[] = {
        {"centre, right: two thirds of 30", 0.0f, 0.15f, 20.0f},
        {"centre, left", 0.0f, -0.15f, -20.0f},
        {"right edge, right: none", 3.0f, 0.15f, 0.0f},
        {"right edge, left: all of it", 3.0f, -0.15f, -30.0f},
        {"left edge, left: none", -3.0f, -0.15f, 0.0f},
        {"halfway to the right edge, right", 1.5f, 0.15f, 10.0f},
    };
    for (const TurnLimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        player->transform().SetPosition({c.x, 0.0f, 0.0f});
        // Equal limits pin her position but leave the turn alone: at the centre, with both limits
        // at 0, she may still turn 20 degrees, so the room is measured to the track's edges.
        player->ChangePathArea(false, c.x, c.x);  // held at x while the finger pulls
        // Clears the turn left by the previous case, which would otherwise carry over into this
        // one.
        player->DesireAngle = glm::vec3(0.0f);
        // The finger starts on the far side so the drag stays on screen: five steps of 162 px take
        // it from 100 to 910, or from 980 to 170.
        Press({c.drag > 0.0f ? 100.0f : 980.0f, 1500.0f});
        tw.Step();
        Drag(c.drag * kScreenWidth, 5);
        EXPECT_NEAR(player->DesireAngle.y, c.expected, 1e-3f);
        EXPECT_EQ(player->DesireAngle.x, 0.0f);
        EXPECT_EQ(player->DesireAngle.z, 0.0f);
        Release();
        tw.Step();
    }
}

TEST_F(SteeringTest, TheBodyTurnsTowardsTheWantedAngle) {
    player->ChangePathArea(false, 0.0f, 0.0f);
    Press({100.0f, 1500.0f});
    tw.Step();
    Drag(0.15f * kScreenWidth, 6);
    EXPECT_GT(BodyYaw(), 5.0f) << "a drag to the right turns her right";
    EXPECT_LT(BodyYaw(), player->DesireAngle.y) << "her body eases towards the wanted turn";
}

struct HoldCase {
    const char* what;
    float drag;    // screen widths in the last step
    bool lifted;   // the finger is lifted before it
    bool keepsTurn;
};

TEST_F(SteeringTest, OnlyAFastDragHoldsTheTurn) {
    // The first two drags lie on either side of the speed that holds a turn, which is somewhere
    // between 0.08 and 0.12 screen widths a step.
    const HoldCase cases[] = {
        {"a drag of 0.12 screen widths in a step", 0.12f, false, true},
        {"a drag of 0.08", 0.08f, false, false},
        {"a finger held still", 0.0f, false, false},
        {"a lifted finger", 0.0f, true, false},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.what);
        player->ChangePathArea(false, 0.0f, 0.0f);
        Press({100.0f, 1500.0f});
        tw.Step();
        Drag(0.2f * kScreenWidth, 3);
        // Three steps of 0.2 widths bring the turn to the centre's limit of 20, so every case
        // eases or holds from the same angle.
        ASSERT_NEAR(player->DesireAngle.y, 20.0f, 1e-3f);
        if (c.lifted) Release();
        Drag(c.drag * kScreenWidth, 1);
        // One step of easing takes off 4 × 0.02 = 8 percent, so 20 degrees become 18.4.
        if (c.keepsTurn)
            EXPECT_NEAR(player->DesireAngle.y, 20.0f, 1e-3f);
        else
            EXPECT_NEAR(player->DesireAngle.y, 20.0f * (1.0f - 4.0f * kStep), 1e-3f) << "eased back by 4 × step";
        Release();
        tw.Step();
    }
}

TEST_F(SteeringTest, WithoutDragsSheStraightensUp) {
    player->ChangePathArea(false, 0.0f, 0.0f);
    Press({100.0f, 1500.0f});
    tw.Step();
    Drag(0.2f * kScreenWidth, 3);
    Release();
    // A hundred steps that each keep 92 percent shrink 20 degrees to about 0.005, within the
    // tolerance below.
    tw.RunSeconds(2.0f);
    EXPECT_NEAR(player->DesireAngle.y, 0.0f, 0.01f);
    EXPECT_NEAR(BodyYaw(), 0.0f, 0.1f);
}

// The injected finger may travel past the screen's edge, which keeps long steady drags simple.
TEST_F(SteeringTest, ASteadyDragSlidesHerAtASmoothedSpeedUntilTheEdge) {
    Press({100.0f, 1500.0f});
    tw.Step();
    // 54 px a step is 0.05 of the screen: 0.02 × 0.05 × 50 × 70 = 3.5 units per second.
    Drag(54.0f, 1);
    EXPECT_GT(player->DesireMoveDir.x, 0.0f);
    EXPECT_LT(player->DesireMoveDir.x, 3.5f * 0.5f) << "the sideways speed is smoothed, not set";
    Drag(54.0f, 24);
    EXPECT_NEAR(player->DesireMoveDir.x, 3.5f, 0.01f);
    EXPECT_GT(X(), 1.0f);
    EXPECT_LT(X(), 3.0f);

    // At 3.5 units per second these 0.6 s would carry her 2.1 units on from beyond 1, past the
    // edge at 3, so the exact 3 shows that she is clamped.
    Drag(54.0f, 30);
    EXPECT_FLOAT_EQ(X(), 3.0f) << "the track's edge stops her";
    EXPECT_EQ(player->DesireMoveDir.y, 0.0f);

    Release();
    tw.RunSeconds(0.5f);
    EXPECT_NEAR(player->DesireMoveDir.x, 0.0f, 0.01f) << "with the finger up she stops sliding";
}

TEST_F(SteeringTest, ChangedPathLimitsHoldUntilReset) {
    player->ChangePathArea(false, -1.0f, 0.5f);
    Press({100.0f, 1500.0f});
    tw.Step();
    Drag(100.0f, 40);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    Release();
    tw.Step();
    // With true as the first argument the two numbers are ignored and the track's own limits of -3
    // and 3 return.
    player->ChangePathArea(true, 0.0f, 0.0f);
    EXPECT_EQ(player->minWidth, -3.0f);
    EXPECT_EQ(player->maxWidth, 3.0f);
    Press({900.0f, 1500.0f});
    tw.Step();
    // By the formula of the steady drag test, 100 px a step gives about 6.5 units per second, so
    // the 3.5 units from 0.5 to -3 fit well inside these 1.2 s.
    Drag(-100.0f, 60);
    EXPECT_FLOAT_EQ(X(), -3.0f);
}

TEST_F(SteeringTest, ForwardSpeedIsScaledByTheMoveBehaviourAtTime1) {
    player->MoveBehavior = engine::Curve::Linear(0.0f, 0.0f, 2.0f, 1.0f);  // 0.5 at time 1
    const float z = player->transform().position().z;
    tw.RunSeconds(1.0f);
    EXPECT_NEAR(player->DesireMoveDir.z, 5.0f, 1e-4f);
    // The tolerance is just over one step of travel, 5 × 0.02 = 0.1.
    EXPECT_NEAR(player->transform().position().z - z, 5.0f, 0.11f);
}

TEST_F(SteeringTest, WithForwardMotionOffTheFingerStillMovesHerSideways) {
    player->CanMoveForword = false;
    const float z = player->transform().position().z;
    Press({100.0f, 1500.0f});
    tw.Step();
    Drag(54.0f, 20);
    EXPECT_EQ(player->DesireMoveDir.z, 0.0f);
    EXPECT_EQ(player->transform().position().z, z);
    EXPECT_GT(X(), 0.5f);
}

TEST_F(SteeringTest, AHeldRunnerNeitherMovesNorSteers) {
    player->TempStop = true;
    const glm::vec3 at = player->transform().position();
    Press({100.0f, 1500.0f});
    tw.Step();
    Drag(200.0f, 10);
    EXPECT_EQ(player->transform().position(), at);
    EXPECT_EQ(player->DesireAngle.y, 0.0f);

    player->TempStop = false;  // released, she goes on with her speed and limits as they are
    // The finger has stayed down since the press, so steering resumes without a new one.
    Drag(200.0f, 10);
    EXPECT_GT(player->transform().position().z, at.z);
    EXPECT_GT(X(), at.x);
}

}  // namespace
}  // namespace game::testing
