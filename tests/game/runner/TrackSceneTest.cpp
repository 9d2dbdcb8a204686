// The test track, loaded from the project as the program loads it and driven by the finger: the
// first press starts the run, and drags steer the mother left and right within the lane.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "game/core/GameManager.h"
#include "tests/support/ShippedTrack.h"

namespace game::testing {
namespace {

class TrackSceneTest : public ShippedTrackTest {
protected:
    TrackSceneTest() {
        OpenTrack();
        menu = engine::GameObject::Find("Menu");
    }
    float X() const { return mother->transform().position().x; }
    void Swipe(float from, float to) {
        const int moves = 12;
        engine::Input::Inject(engine::PointerEvent::Down({from, 1500.0f}));
        tw.Step();
        for (int i = 1; i <= moves; ++i) {
            engine::Input::Inject(engine::PointerEvent::Move({from + (to - from) * i / moves, 1500.0f}));
            tw.Step();
        }
        engine::Input::Inject(engine::PointerEvent::Up({to, 1500.0f}));
        tw.Step();
    }

    engine::GameObject* menu = nullptr;
};

TEST_F(TrackSceneTest, APressStartsTheRunAndDragsSteerWithinTheLane) {
    ASSERT_NE(mother, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(GameManager::Instance) << "the track has a level controller";
    EXPECT_TRUE(runner().TempStop) << "standing in the menu";
    EXPECT_EQ(mother->transform().position(), glm::vec3(0.0f, 0.25f, 2.0f)) << "at the level's start";
    EXPECT_TRUE(menu->activeSelf());

    Swipe(540.0f, 540.0f);  // a tap
    EXPECT_FALSE(runner().TempStop);
    EXPECT_FALSE(menu->activeSelf());
    tw.RunSeconds(1.0f);
    EXPECT_GT(mother->transform().position().z, 9.0f) << "running by herself";
    EXPECT_NEAR(mother->transform().position().y, 0.25f, 0.01f) << "on the lane's top";

    for (int i = 0; i < 3; ++i) Swipe(200.0f, 900.0f);
    const float right = X();
    EXPECT_GT(right, 0.5f);
    for (int i = 0; i < 6; ++i) Swipe(900.0f, 200.0f);
    EXPECT_LT(X(), -0.5f);
    EXPECT_LT(X(), right);

    for (int i = 0; i < 15; ++i) Swipe(100.0f, 1000.0f);
    EXPECT_FLOAT_EQ(X(), 3.0f) << "the lane's edge holds her";

    const engine::GameObject* camera = engine::GameObject::Find("Main Camera");
    EXPECT_NEAR(camera->transform().position().x, 2.0f, 1e-3f) << "the camera follows two thirds of her x";
}

TEST_F(TrackSceneTest, SheClimbsTheRaisedStepOfTheLane) {
    ASSERT_NE(mother, nullptr);
    Swipe(540.0f, 540.0f);
    // The step (0.4 higher) runs from z 80 to 120; at 9 units per second she is on it after 9 s.
    tw.RunSeconds(9.5f);
    ASSERT_GT(mother->transform().position().z, 85.0f);
    EXPECT_NEAR(mother->transform().position().y, 0.65f, 0.01f);
    EXPECT_TRUE(runner().canFall) << "a step up is no fall";
}

}  // namespace
}  // namespace game::testing
