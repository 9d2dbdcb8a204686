// Walking the market: the joystick under the finger, the walk it drives, the camera rig, the door
// and the pass-through obstacle.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectNode.h"
#include "game/idle/CameraOffset.h"
#include "game/idle/HightAdjust.h"
#include "game/idle/Joystick.h"
#include "game/idle/ThirdPersonMovement.h"
#include "tests/game/idle/MarketFixture.h"

namespace game::testing {
namespace {

// Drives the character with a finger on the joystick and checks the chain from the stick's axes
// through ThirdPersonMovement to the body's velocity, the facing, the animator and the camera rig.
// Press and Drag act in canvas units, and the ring moves to wherever the finger lands. The door
// and obstacle tests skip the stick and place the character straight into a trigger. They put
// their extra objects 20 units out to either side, clear of each other.
constexpr glm::vec2 kStickCentre{540.0f, 600.0f};
constexpr float kRange = 160.0f;  // the joystick's default full tilt

// The accessors look their component up at each call, so they stay usable after the market has
// been opened again. They expect an open market and do not check for null.
class WalkTest : public MarketTest {
protected:
    Joystick& stick() { return *Find("HUD/Joystick")->GetComponent<Joystick>(); }
    ThirdPersonMovement& walker() { return *player().GetComponent<ThirdPersonMovement>(); }
    engine::Rigidbody& body() { return *player().GetComponent<engine::Rigidbody>(); }
    engine::Animator& anim() { return *player().GetComponent<engine::Animator>(); }
    /// Degrees the character has turned about y from facing +z (0..180).
    float TurnedDegrees() {
        // The angle comes from the facing flattened onto the ground, so any tilt is ignored and
        // left and right read the same: facing +x gives 90. The clamp matters because rounding can
        // push the ratio just past 1, where acos returns NaN.
        const glm::vec3 f = player().transform().forward();
        return glm::degrees(std::acos(std::clamp(f.z / glm::length(glm::vec2(f.x, f.z)), -1.0f, 1.0f)));
    }
    /// Presses at the stick's centre and tilts it by `tilt` (canvas units).
    void Tilt(glm::vec2 tilt) {
        // The press has to come first, because the tilt is measured from the point where the
        // finger went down.
        Press(kStickCentre);
        Drag(kStickCentre + tilt);
    }
};

// The drag is in canvas units from the press; the axes run from -1 to 1.
struct StickCase {
    glm::vec2 drag;
    glm::vec2 axes;
};

TEST_F(WalkTest, TheStickReadsTheFingerWithinItsRangeAndDeadZone) {
    OpenMarket();
    const StickCase cases[] = {
        {{kRange, 0}, {1, 0}},          {{0, -kRange}, {0, -1}},       {{kRange / 2, 0}, {0.5f, 0}},
        {{400, 0}, {1, 0}},             {{300, 300}, {0.7071f, 0.7071f}},
        {{10, 0}, {0, 0}} /* dead zone */,
    };
    // Within the range the axes are the drag over 160, so 80 gives 0.5. Beyond it the length is
    // cut to 1 and the direction kept: (300, 300) is about 424 long and becomes (0.7071, 0.7071).
    // A drag of 10 would give 0.0625 but falls in the dead zone and reads zero.
    for (const StickCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
        Tilt(c.drag);
        EXPECT_NEAR(stick().Horizontal(), c.axes.x, 1e-3f);
        EXPECT_NEAR(stick().Vertical(), c.axes.y, 1e-3f);
        EXPECT_LE(glm::length(stick().Knob->anchoredPosition), kRange + 1e-3f) << "the knob stays in the ring";
        EXPECT_NEAR(stick().Base->anchoredPosition.x, kStickCentre.x, 1e-3f) << "the ring came to the finger";
        EXPECT_NEAR(stick().Base->anchoredPosition.y, kStickCentre.y, 1e-3f);
        Release(kStickCentre + c.drag);
        EXPECT_EQ(stick().Direction(), glm::vec2(0.0f));
        EXPECT_EQ(stick().Knob->anchoredPosition, glm::vec2(0.0f));
    }
}

TEST_F(WalkTest, AReleasedStickStopsTheCharacterAtOnceKeepingItsFacing) {
    OpenMarket();
    Tilt({kRange, 0});
    // Long enough for the walk to settle near its full speed of 4.
    tw.RunSeconds(1.0f);
    EXPECT_GT(glm::length(body().velocity()), 3.5f);
    EXPECT_TRUE(anim().GetBool("IsMoving"));
    const glm::quat facing = player().transform().rotation();

    Release(kStickCentre + glm::vec2(kRange, 0));
    EXPECT_EQ(walker().speed, glm::vec3(0.0f));
    EXPECT_EQ(body().velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(anim().GetBool("IsMoving"));
    EXPECT_EQ(anim().speed, 1.0f);
    // Two equal rotations have a dot product of 1, so the stop must not turn the character back or
    // snap it to the stick.
    EXPECT_NEAR(glm::dot(player().transform().rotation(), facing), 1.0f, 1e-5f);
    const glm::vec3 stopped = player().transform().position();
    // Catches a leftover push that the zero velocity above would not reveal.
    tw.RunSeconds(0.5f);
    EXPECT_NEAR(glm::length(player().transform().position() - stopped), 0.0f, 1e-3f);
}

TEST_F(WalkTest, TheCharacterTurnsGraduallyTowardsTheStickWhileWalkingWhereItFaces) {
    OpenMarket();
    ASSERT_NEAR(TurnedDegrees(), 0.0f, 1e-3f);
    Press(kStickCentre);
    Drag(kStickCentre + glm::vec2(0, -kRange));  // straight down: world -z, behind the character
    // No step stands between the drag and this check, so the drag itself has run one frame of
    // walking.
    EXPECT_NEAR(TurnedDegrees(), 4.5f, 0.01f) << "2.5 % of the 180 degrees";
    // The speed still points to +z although the stick points to -z: the character walks where it
    // faces and swings round in a curve.
    EXPECT_NEAR(walker().speed.z, 4.0f, 1e-3f) << "moving along the facing it had";
    tw.Step();
    // Each frame takes 2.5 % of what is left, not of the whole: 175.5 degrees remain after the
    // first, so the second adds about 4.39.
    EXPECT_NEAR(TurnedDegrees(), 4.5f + 0.025f * 175.5f, 0.01f);
    tw.RunSeconds(4.0f);
    // The remaining angle shrinks by a constant share and does not quite reach zero, so the check
    // stops at 179. Getting there takes about 206 frames.
    EXPECT_GT(TurnedDegrees(), 179.0f);
    EXPECT_LT(body().velocity().z, -3.9f);
}

TEST_F(WalkTest, AHalfTiltedStickWalksAtHalfSpeedAndHalfAnimationSpeed) {
    OpenMarket();
    // A drag of 80 out of 160 is a tilt of 0.5, which halves both the full speed of 4 and the
    // normal animation speed of 1.
    Tilt({0, kRange / 2});
    tw.Step(2);
    EXPECT_NEAR(glm::length(walker().speed), 2.0f, 1e-3f);
    EXPECT_NEAR(anim().speed, 0.5f, 1e-3f);
}

TEST_F(WalkTest, TheCameraRigFollowsRigidlyOrSmoothly) {
    OpenMarket();
    Tilt({kRange, 0});
    tw.RunSeconds(0.5f);
    const glm::vec3 offset = walker().offset;
    engine::GameObject* rig = Find("Rig");
    EXPECT_NEAR(glm::length(rig->transform().position() - (player().transform().position() + offset)), 0.0f, 0.1f);

    walker().lerp = true;
    // Taken before the step because the smooth follow starts from the rig's last position, while
    // the aim below uses the character's position after it.
    const glm::vec3 from = rig->transform().position();
    tw.Step();
    // In smooth mode the rig aims 2 units ahead of the character. Starting close to the plain
    // offset, it moves about 0.06 in the first frame.
    const glm::vec3 aim = player().transform().position() + offset + player().transform().forward() * 2.0f;
    const glm::vec3 expected = from + (aim - from) * 0.03f;
    EXPECT_NEAR(glm::length(rig->transform().position() - expected), 0.0f, 0.01f) << "3 % of the way a frame";
}

TEST_F(WalkTest, NarrowScreensPullTheCameraBack) {
    struct Case {
        int width, height;
        float z;
    };
    // The pull depends on width over height: none from 0.75 upwards, a full unit at 0.6 and below,
    // and a straight line between. For 1000 x 1500 the ratio is 0.6667, and (0.75 - 0.6667) / 0.15
    // gives 0.5556.
    for (const Case& c : {Case{1080, 1920, -1.0f}, Case{1200, 1600, 0.0f}, Case{1600, 1200, 0.0f},
                          Case{600, 1000, -1.0f}, Case{1000, 1500, -0.5556f}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        // Set before opening, so that the rig finds this size when the scene starts.
        engine::Screen::SetSize(c.width, c.height);
        OpenMarket();
        CameraOffset& rig = *Find("Rig")->GetComponent<CameraOffset>();
        EXPECT_NEAR(rig.offset.z, c.z, 1e-3f);
        // The camera moves back along its own view, which it keeps.
        engine::Transform& view = Find("Rig/View")->transform();
        const glm::vec3 back = view.localRotation() * glm::vec3(0, 0, c.z);
        EXPECT_NEAR(glm::length(view.localPosition() - back), 0.0f, 1e-4f);
    }
}

// A trigger box around the doorway and an animator named by its path. The animator has a single
// state and no transitions listed, so a trigger that has been set stays set and the tests can read
// it.
json DoorJson() {
    return json::parse(R"({"name": "Door", "position": [20, 0, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3], "center": [0, 1, 0]},
        {"type": "Animator", "parameters": [{"name": "Open", "kind": "Trigger"}, {"name": "Close", "kind": "Trigger"}],
         "states": [{"name": "Closed"}]},
        {"type": "AutoGate", "DoorAnim": "Door"}]})");
}

// The solid wall is 1 deep and the trigger around it 3, both centred on the same spot. The trigger
// thus reaches from z -1.5 to 1.5 against the wall's -0.5 to 0.5, and a character meets it before
// bumping into the wall. The handler sits on the child, the collider it switches on the parent.
json WallJson() {
    return json::parse(R"({"name": "Wall", "position": [-20, 0, 0], "components": [
        {"type": "BoxCollider", "size": [4, 2, 1], "center": [0, 1, 0]}],
        "children": [{"name": "Gap", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 3], "center": [0, 1, 0]},
            {"type": "StuckHandler"}]}]})");
}

TEST_F(WalkTest, TheDoorOpensForTheCharacterAndClosesBehindIt) {
    OpenMarket({.extra = json::array({DoorJson()})});
    engine::Animator& door = *Find("Door")->GetComponent<engine::Animator>();
    StandOn("Door");
    // Leaves a few frames for the physics to report the overlap and for the gate to react.
    tw.Step(3);
    EXPECT_TRUE(door.IsTriggerSet("Open"));
    // Close must wait until the character leaves, otherwise the door would shut on it.
    EXPECT_FALSE(door.IsTriggerSet("Close"));
    StepOff();
    tw.Step(3);
    EXPECT_TRUE(door.IsTriggerSet("Close"));
}

TEST_F(WalkTest, AnObstacleLetsTheCharacterThroughWhileItStandsInTheGap) {
    OpenMarket({.extra = json::array({WallJson()})});
    engine::Collider& wall = *Find("Wall")->GetComponent<engine::Collider>();
    ASSERT_TRUE(wall.enabled());
    // Inside the trigger, which starts at -1.5, but with its centre still in front of the wall's
    // face at -0.5.
    player().transform().SetPosition({-20, 1, -1.2f});
    tw.Step(3);
    EXPECT_FALSE(wall.enabled());
    StepOff();
    tw.Step(3);
    EXPECT_TRUE(wall.enabled());
}

TEST_F(WalkTest, OnlyTheCharacterOpensDoorsAndGaps) {
    // The crate has a collider and a body of its own, so the triggers can notice it as they do the
    // character. Without gravity it stays at height 1, inside both trigger boxes, for the steps
    // that follow.
    json crate = json::parse(R"({"name": "Crate", "position": [40, 1, 40], "components": [
        {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "useGravity": false}]})");
    OpenMarket({.extra = json::array({DoorJson(), WallJson(), crate})});
    engine::GameObject* box = Find("Crate");
    box->transform().SetPosition({20, 1, 0});
    tw.Step(3);
    EXPECT_FALSE(Find("Door")->GetComponent<engine::Animator>()->IsTriggerSet("Open"));
    // The same spot that opens the gap for the character in the test above, so the difference lies
    // in who stands there.
    box->transform().SetPosition({-20, 1, -1.2f});
    tw.Step(3);
    EXPECT_TRUE(Find("Wall")->GetComponent<engine::Collider>()->enabled());
}

}  // namespace
}  // namespace game::testing
