// The steering area: press state, the drag per physics step and the hint.
#include <gtest/gtest.h>

#include "tests/game/runner/RunnerFixture.h"

namespace game::testing {
namespace {

// Feeds pointer events to a full-screen steering area and reads back its press flag, its drag and
// its hint. An event is injected first and takes effect in the frame stepped after it, so the
// tests alternate finger moves with steps. This fixture's frames are one physics step long, which
// makes the drag of a frame equal to the drag of a step. The press flag and the drag are static,
// so they are read through the class while the hint belongs to the instance.
class TouchFieldTest : public RunnerTest {
protected:
    TouchFieldTest() { field = MakeTouchField(); }
    bool HelpShown() const { return field->Help->activeSelf(); }
    FixedTouchField* field = nullptr;
};

TEST_F(TouchFieldTest, APressAnywhereHoldsTheAreaAndHidesTheHint) {
    tw.Step();
    EXPECT_FALSE(FixedTouchField::Pressed);
    EXPECT_TRUE(HelpShown()) << "the hint shows while nobody touches the area";

    Press({100.0f, 1800.0f});
    tw.Step();
    EXPECT_TRUE(FixedTouchField::Pressed);
    EXPECT_FALSE(HelpShown());
    EXPECT_EQ(field->PointerOld, glm::vec2(100.0f, 1800.0f));

    Release();
    tw.Step();
    EXPECT_FALSE(FixedTouchField::Pressed);
    EXPECT_TRUE(HelpShown());
}

TEST_F(TouchFieldTest, DragOfOneStepOnAScreen1080Wide) {
    Press({500.0f, 1500.0f});
    tw.Step();
    MoveBy(54.0f);
    tw.Step();
    // The raw drag stays in pixels and the normalised one is a share of the screen: 54 / 1080 =
    // 0.05. Below, -108 / 1080 = -0.1 and 96 / 1920 = 0.05.
    EXPECT_EQ(FixedTouchField::TouchDist.value(), glm::vec2(54.0f, 0.0f));
    EXPECT_FLOAT_EQ(FixedTouchField::NormTouchDist().x, 0.05f);

    tw.Step();
    EXPECT_EQ(FixedTouchField::TouchDist.value(), glm::vec2(0.0f)) << "a finger held still has not moved this step";

    MoveBy(-108.0f, 96.0f);
    tw.Step();
    EXPECT_FLOAT_EQ(FixedTouchField::NormTouchDist().x, -0.1f);
    EXPECT_FLOAT_EQ(FixedTouchField::NormTouchDist().y, 0.05f) << "y is measured against the screen height";
}

TEST_F(TouchFieldTest, ReleasingZeroesTheDragAtTheNextStep) {
    Press();
    tw.Step();
    MoveBy(30.0f);
    tw.Step();
    ASSERT_EQ(FixedTouchField::TouchDist.value().x, 30.0f);
    // The move and the release fall into the same frame; the release wins, so these last 20 px do
    // not steer her.
    MoveBy(20.0f);
    Release();
    tw.Step();
    EXPECT_EQ(FixedTouchField::TouchDist.value(), glm::vec2(0.0f));
}

TEST_F(TouchFieldTest, WithoutChangeInPosTheDragIsMeasuredFromThePressPoint) {
    // With this off, the reference point stays where the press began instead of following the
    // finger, so three moves of 10 px add up to 30.
    field->isChangeInPos = false;
    Press({200.0f, 1000.0f});
    tw.Step();
    Drag(10.0f, 3);
    EXPECT_EQ(FixedTouchField::TouchDist.value(), glm::vec2(30.0f, 0.0f));
    tw.Step();
    EXPECT_EQ(FixedTouchField::TouchDist.value(), glm::vec2(30.0f, 0.0f)) << "still 30 px from where the finger went down";
}

TEST_F(TouchFieldTest, OnlyTheFirstFingerSteers) {
    // The last argument is the pointer's id; 1 is a second finger, while Press() drives the
    // primary pointer.
    engine::Input::Inject(engine::PointerEvent::Down({300.0f, 900.0f}, 1));
    tw.Step();
    EXPECT_FALSE(FixedTouchField::Pressed) << "a second finger is not tracked";

    Press();
    tw.Step();
    engine::Input::Inject(engine::PointerEvent::Up({300.0f, 900.0f}, 1));
    tw.Step();
    EXPECT_TRUE(FixedTouchField::Pressed) << "lifting the other finger keeps the steering one down";
}

TEST_F(TouchFieldTest, SwitchingTheAreaOffLetsGo) {
    Press();
    tw.Step();
    field->SetEnabled(false);
    // Checked without stepping a frame: the flag has to drop during the switch-off itself, as a
    // disabled area could otherwise leave a static press behind.
    EXPECT_FALSE(FixedTouchField::Pressed);
}

class TouchFieldShortFramesTest : public RunnerTest {
protected:
    // Frames of 0.005 s, so four of them make up one physics step.
    TouchFieldShortFramesTest() : RunnerTest(kStep / 4.0f) { MakeTouchField(); }
};

TEST_F(TouchFieldShortFramesTest, MovesOfFramesWithoutAStepCountInTheNextStep) {
    Press();
    // Eight frames are two whole physics steps, so the press has been taken in and the four drag
    // frames that follow span exactly one step.
    tw.Step(8);
    Drag(10.0f, 4);
    EXPECT_EQ(FixedTouchField::TouchDist.value(), glm::vec2(40.0f, 0.0f)) << "four frames of 10 px make one physics step";
}

}  // namespace
}  // namespace game::testing
