// Transform tweens under a fixed frame time: each kind's values along the way, its exact end, and
// the frame it completes in; rotations the short way and past 360 degrees, in world and local space.
#include <functional>
#include <utility>
#include <vector>

#include "tests/engine/tween/TweenTestSupport.h"

namespace engine::testing {
namespace {

// Runs transform tweens on real objects and compares the position, scale or rotation read back at
// chosen times. Movement and scale rows carry a function that makes the tween and one that reads
// the result. Rotation rows carry a mode and yaw angles from which the test builds the tween
// itself. Both tests set the linear ease, so expected values follow from plain proportions. Sample
// times must rise within a row, because StepTo cannot go back.
constexpr float kDuration = 2.0f;

// A child at local (1, 2, 3) under a parent at (10, 0, 0): world (11, 2, 3), so that world and
// local tweens give different numbers.
struct Rig {
    // The local position is set last, so the child ends at (1, 2, 3) whatever parenting did to it.
    // The world holds the objects and Rig only points at them.
    explicit Rig(TestWorld& w) : parent(w.Create("Parent")), child(w.Create("Child")) {
        parent->transform().SetPosition({10, 0, 0});
        child->transform().SetParent(&parent->transform(), false);
        child->transform().SetLocalPosition({1, 2, 3});
    }
    GameObject* parent;
    GameObject* child;
};

// These are free functions so that a table row can name its reader as a plain function pointer,
// which is how it chooses between world and local space.
glm::vec3 World(const GameObject& o) { return o.transform().position(); }
glm::vec3 Local(const GameObject& o) { return o.transform().localPosition(); }
glm::vec3 Scale(const GameObject& o) { return o.transform().localScale(); }

// Duration and ease are not part of a row: make has to use kDuration, and the test sets the ease
// on the handle it returns.
struct TransformCase {
    const char* name;
    std::function<Tween(GameObject&)> make;  // linear, kDuration long
    glm::vec3 (*read)(const GameObject&);
    std::vector<std::pair<float, glm::vec3>> samples;  // (seconds, value) along the way
    glm::vec3 end;
};

class TransformTweens : public TweenTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(TransformTweens, PassThroughTheirValuesAndCompleteExactlyAtTheirDuration) {
    const TransformCase& c = GetParam();
    Rig rig(world);
    int completed = 0;
    c.make(*rig.child).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    for (const auto& [at, expected] : c.samples) {
        StepTo(at);
        EXPECT_TRUE(Near(c.read(*rig.child), expected)) << "at " << at << " s";
    }
    // The last frame before the end, at 1.9 s. Samples must lie before it.
    StepTo(kDuration - kFrame);
    EXPECT_EQ(completed, 0) << "completed a frame early";
    StepTo(kDuration);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Near(c.read(*rig.child), c.end));
    StepTo(kDuration + 1.0f);
    EXPECT_TRUE(Near(c.read(*rig.child), c.end)) << "moved after completing";
}

// Values start from the Rig's child. Move goes from world x 11 to 21, so 16 half way, while
// LocalMoveZ goes from 3 to -1, so 1. The relative move adds its 4 to y = 2. A jump adds its
// height to the straight line: a quarter along, x is 12 and y is 2 + 2. The path begins at the
// child's own position, (11, 2, 3), which the list leaves out. Half of its length of 4 is 2, one
// unit past the corner, so y is 3.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TransformTweens,
    ::testing::Values(
        TransformCase{"Move", [](GameObject& o) { return Tweens::DoMove(o, {21, 2, 3}, kDuration); }, World,
                      {{1.0f, {16, 2, 3}}}, {21, 2, 3}},
        TransformCase{"MoveRelative",
                      [](GameObject& o) { return Tweens::DoMove(o, {0, 4, 0}, kDuration).SetRelative(); }, World,
                      {{1.0f, {11, 4, 3}}}, {11, 6, 3}},
        TransformCase{"MoveYLeavesTheOtherAxes", [](GameObject& o) { return Tweens::DoMoveY(o, 6, kDuration); },
                      World, {{1.0f, {11, 4, 3}}}, {11, 6, 3}},
        TransformCase{"LocalMove", [](GameObject& o) { return Tweens::DoLocalMove(o, {3, 2, 3}, kDuration); }, Local,
                      {{1.0f, {2, 2, 3}}}, {3, 2, 3}},
        TransformCase{"LocalMoveZ", [](GameObject& o) { return Tweens::DoLocalMoveZ(o, -1, kDuration); }, Local,
                      {{1.0f, {1, 2, 1}}}, {1, 2, -1}},
        TransformCase{"Scale", [](GameObject& o) { return Tweens::DoScale(o, glm::vec3(2, 3, 4), kDuration); },
                      Scale, {{1.0f, {1.5f, 2, 2.5f}}}, {2, 3, 4}},
        TransformCase{"UniformScale", [](GameObject& o) { return Tweens::DoScale(o, 0.0f, kDuration); }, Scale,
                      {{1.0f, glm::vec3(0.5f)}}, glm::vec3(0.0f)},
        // Two hops of height 2 along x: peaks at a quarter and three quarters, down in between.
        TransformCase{"Jump", [](GameObject& o) { return Tweens::DoJump(o, {15, 2, 3}, 2.0f, 2, kDuration); }, World,
                      {{0.5f, {12, 4, 3}}, {1.0f, {13, 2, 3}}, {1.5f, {14, 4, 3}}}, {15, 2, 3}},
        // Segments of length 1 and 3 at constant speed: the corner is passed at a quarter.
        TransformCase{"Path",
                      [](GameObject& o) { return Tweens::DoPath(o, {{12, 2, 3}, {12, 5, 3}}, kDuration); }, World,
                      {{0.5f, {12, 2, 3}}, {1.0f, {12, 3, 3}}, {1.5f, {12, 4, 3}}}, {12, 5, 3}}),
    [](const auto& p) { return std::string(p.param.name); });

// Each tween may write only its own axis. If the Y tween, which writes last, put back the whole
// position it began with, x would never reach 4.
TEST_F(TweenTest, MoveYAndMoveXOnOneObjectEachKeepTheirAxis) {
    GameObject* o = world.Create("Box");
    Tweens::DoMoveX(*o, 4.0f, 1.0f);
    Tweens::DoMoveY(*o, -2.0f, 1.0f);
    StepTo(1.0f);
    EXPECT_TRUE(Near(World(*o), {4, -2, 0}));
}

TEST_F(TweenTest, PathFromItsEndRunsBackToTheStart) {
    GameObject* o = world.Create("Box");
    // The path runs from (0,0,0) through the corner and has length 2, so half way back is the
    // corner itself. The end is the object's starting point, which is not in the list.
    Tweens::DoPath(*o, {{1, 0, 0}, {1, 1, 0}}, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_TRUE(Near(World(*o), {1, 1, 0})) << "From jumps to the path's last point";
    StepTo(0.5f);
    EXPECT_TRUE(Near(World(*o), {1, 0, 0}));
    StepTo(1.0f);
    EXPECT_TRUE(Near(World(*o), {0, 0, 0}));
}

struct RotationCase {
    const char* name;
    // Chooses both the kind of tween and the rotation that is read, so the yaws of a row are all
    // in one space.
    bool local;
    RotateMode mode;
    float parentYaw;
    float startYaw;  // in the tween's space
    // May pass 360. Whether the extra turn is made depends on the mode.
    float endYaw;
    std::vector<std::pair<float, float>> yawAt;  // (fraction of the duration, yaw in the tween's space)
};

class RotationTweens : public TweenTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTweens, TurnTheWayTheirModeSays) {
    const RotationCase& c = GetParam();
    GameObject* parent = world.Create("Parent");
    GameObject* o = world.Create("Figure");
    // The parent is turned before the child's start yaw is set. In the other order, turning it
    // would carry a world start yaw away.
    parent->transform().SetEulerAngles({0, c.parentYaw, 0});
    o->transform().SetParent(&parent->transform(), false);
    auto rotation = [&] { return c.local ? o->transform().localRotation() : o->transform().rotation(); };
    if (c.local)
        o->transform().SetLocalEulerAngles({0, c.startYaw, 0});
    else
        o->transform().SetEulerAngles({0, c.startYaw, 0});

    const glm::vec3 end(0, c.endYaw, 0);
    (c.local ? Tweens::DoLocalRotate(*o, end, 1.0f, c.mode) : Tweens::DoRotate(*o, end, 1.0f, c.mode))
        .SetEase(Ease::Linear);
    // The tween lasts one second, so a fraction of it is also a time for StepTo.
    for (const auto& [fraction, yaw] : c.yawAt) {
        StepTo(fraction);
        EXPECT_TRUE(SameRotation(rotation(), EulerToQuat({0, yaw, 0}))) << "at " << fraction << " of the turn";
    }
    // The end alone cannot tell the modes apart, since 450 and 90 degrees are one rotation. The
    // samples along the way do that.
    StepTo(1.0f);
    EXPECT_TRUE(SameRotation(rotation(), EulerToQuat(end)));
}

// Fast to 270 goes the short way, -90, so it is at -45 half way. 450 is one turn plus 90, so Fast
// is at 45, while FastBeyond360 covers all 450 and is at 225. Under a parent turned by 90 the
// world row still expects world yaw: from 90 to 180, 135 half way. LocalBeyond ends where it
// started, so only its samples, 0.2 * 360 = 72 and 0.8 * 360 = 288, show that it turned at all.
INSTANTIATE_TEST_SUITE_P(
    Modes, RotationTweens,
    ::testing::Values(
        RotationCase{"FastTakesTheShortWayRound", false, RotateMode::Fast, 0, 0, 270, {{0.5f, -45}}},
        RotationCase{"FastEndPastAFullTurnIsTheSameShortTurn", false, RotateMode::Fast, 0, 0, 450, {{0.5f, 45}}},
        RotationCase{"BeyondTurnsTheLongWay", false, RotateMode::FastBeyond360, 0, 0, 270, {{0.5f, 135}}},
        RotationCase{"BeyondPassesAFullTurn", false, RotateMode::FastBeyond360, 0, 0, 450,
                     {{0.5f, 225}, {0.9f, 405}}},
        RotationCase{"WorldUnderATurnedParent", false, RotateMode::Fast, 90, 90, 180, {{0.5f, 135}}},
        RotationCase{"LocalUnderATurnedParent", true, RotateMode::Fast, 90, 0, 90, {{0.5f, 45}}},
        RotationCase{"LocalBeyond", true, RotateMode::FastBeyond360, 90, 0, 360, {{0.2f, 72}, {0.8f, 288}}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine::testing
