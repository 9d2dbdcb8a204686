// Ground following: the height ray, quick climbs and slow descents, and one fall per drop until
// the mother's fall animation has ended.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/game/runner/RunnerFixture.h"

namespace game::testing {
namespace {

class GroundTest : public RunnerTest {
protected:
    // The ground is there before the player, and the run is started before forward movement is
    // switched off. The one step at the end lets her settle on ground at height 0, the base the
    // tests measure from.
    GroundTest() : RunnerTest(kFrame60) {
        MakeTouchField();
        ground = MakeGround(0.0f);
        MakePlayer();
        player->OnStartMove();
        player->CanMoveForword = false;  // she stands on the spot while the ground moves under her
        tw.Step();
    }
    // The box's centre lies half a unit under its top: a top of 0.4 puts the centre at -0.1.
    void SetGroundTop(float top) { ground->transform().SetPosition({0.0f, top - 0.5f, 150.0f}); }
    float Y() const { return player->transform().position().y; }
    engine::Animator& mother() { return *player->PrincessAnim; }
    engine::Animator& baby() { return *player->BabyAnim; }

    /// Steps for `seconds`, counting the times the mother's controller enters "Falling".
    int FallsDuring(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count, so 0.3 seconds at 60
        // frames a second gives 18 even if the division lands just under it.
        int falls = 0;
        const int frames = static_cast<int>(seconds / tw.frameSeconds() + 0.5f);
        for (int i = 0; i < frames; ++i) {
            const bool before = mother().IsInState("Falling");
            const float timeBefore = mother().stateTime();
            tw.Step();
            // A fall that restarts while she is already in "Falling" leaves the state name
            // unchanged, so the state's clock running backwards is counted as a new entry too.
            if (mother().IsInState("Falling") && (!before || mother().stateTime() < timeBefore)) ++falls;
        }
        return falls;
    }
};

TEST_F(GroundTest, RisingGroundIsFollowed7AndAHalfTimesFasterThanFallingGround) {
    SetGroundTop(0.4f);
    tw.Step();
    // She starts at height 0, so this is the share of the gap closed in one frame: 30 / 60 = 0.5,
    // which lifts her to 0.2.
    const float rise = player->desireHight / 0.4f;
    EXPECT_NEAR(rise, 30.0f * kFrame60, 1e-4f);
    EXPECT_FLOAT_EQ(Y(), player->desireHight) << "she stands at the smoothed height";

    tw.RunSeconds(1.0f);
    // The descent below is measured as a share of 0.4, so the climb has to be finished first. A
    // ratio of 7.5 then means a share of 0.5 / 7.5, about 0.067, in the first frame down.
    ASSERT_NEAR(player->desireHight, 0.4f, 1e-4f);
    SetGroundTop(0.0f);
    tw.Step();
    const float fall = (0.4f - player->desireHight) / 0.4f;
    EXPECT_NEAR(rise / fall, 7.5f, 1e-3f);

    tw.RunSeconds(3.0f);
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
    EXPECT_EQ(FallsDuring(0.1f), 0) << "a step down of 0.4 is no fall";
}

TEST_F(GroundTest, OneFallPerDropUntilTheFallAnimationHasEnded) {
    SetGroundTop(-1.0f);
    EXPECT_EQ(FallsDuring(0.3f), 1);
    EXPECT_FALSE(player->canFall);

    SetGroundTop(-2.0f);  // a second drop while she is still falling
    EXPECT_EQ(FallsDuring(0.5f), 0);
    EXPECT_FALSE(player->canFall);

    // SecondsUntil has to come back positive here, which is read as the condition having come true
    // within the second allowed.
    EXPECT_GT(SecondsUntil([&] { return player->canFall; }, 1.0f), 0.0f) << "the end of the fall animation re-arms";
    SetGroundTop(-4.0f);
    EXPECT_EQ(FallsDuring(0.1f), 1);
}

TEST_F(GroundTest, WithoutGroundUnderHerTheHeightStays) {
    player->transform().SetPosition({0.0f, 0.0f, 500.0f});  // past the end of the ground box
    tw.Step(30);
    EXPECT_EQ(player->desireHight, 0.0f);
    EXPECT_TRUE(player->canFall);

    // The box is under her again and half a unit higher, so a ray that hit it would raise her. A
    // height still at 0 shows that the unknown layer matched nothing.
    player->ToHitGround = {"Water"};  // a layer name this world does not know
    player->transform().SetPosition({0.0f, 0.0f, 0.0f});
    SetGroundTop(0.5f);
    tw.Step(30);
    EXPECT_EQ(player->desireHight, 0.0f);
}

struct GapCase {
    const char* what;
    float gap;  // between two track pieces under her feet, metres
    bool falls;
};

// Her height ray may slip through the seam between two pieces and find only the ground far below.
TEST_F(GroundTest, ACrackBetweenTrackPiecesIsNoFallButAHoleIs) {
    for (const GapCase& c : {GapCase{"a hairline crack", 0.001f, false}, GapCase{"a crack a finger wide", 0.02f, false},
                             GapCase{"a hole", 2.0f, true}}) {
        SCOPED_TRACE(c.what);
        player->canFall = true;
        player->desireHight = 0.0f;
        player->transform().SetPosition({0.0f, 0.0f, 10.0f});
        ground->transform().SetPosition({0.0f, -0.5f, 10.0f - 0.5f * c.gap - 200.0f});  // ends at the gap
        engine::GameObject* ahead = MakeGround(0.0f);
        ahead->transform().SetPosition({0.0f, -0.5f, 10.0f + 0.5f * c.gap + 200.0f});
        engine::GameObject* below = MakeGround(-3.0f);  // the ground a ray through the gap meets
        const int falls = FallsDuring(0.5f);
        EXPECT_EQ(falls, c.falls ? 1 : 0);
        if (c.falls)
            EXPECT_LT(player->desireHight, -0.5f) << "she goes down into the hole";
        else
            EXPECT_EQ(player->desireHight, 0.0f) << "she stays on the track";
        engine::DestroyImmediate(ahead);
        engine::DestroyImmediate(below);
        SetGroundTop(0.0f);
        tw.RunSeconds(2.0f);  // stand up again: the fall animation re-arms her
    }
}

struct BabyFallCase {
    const char* what;
    bool hasCar, hasWings, carShown, wingsShown;
    bool babyFalls;
};

TEST_F(GroundTest, TheBabyFallsOnlyOnFootWithBothRidesAtHand) {
    const BabyFallCase cases[] = {
        {"both rides hidden", true, true, false, false, true},
        {"in the car", true, true, true, false, false},
        {"with wings", true, true, false, true, false},
        {"no car in this level", false, true, false, false, false},
        {"no wings in this level", true, false, false, false, false},
    };
    // One player serves all the cases, so each pass puts back what the last one changed: the
    // baby's trigger and state, canFall, the smoothed height, her position and the ground.
    for (const BabyFallCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* car = c.hasCar ? tw.Create("Car") : nullptr;
        engine::GameObject* wings = c.hasWings ? tw.Create("Wings") : nullptr;
        if (car) car->SetActive(c.carShown);
        if (wings) wings->SetActive(c.wingsShown);
        // A ride the level lacks is passed as null, which is a different case from a ride that
        // exists but is hidden.
        player->car = car;
        player->Wings = wings;
        baby().ResetTrigger("Falling");
        baby().Play("Idle");
        player->canFall = true;
        player->desireHight = 0.0f;
        player->transform().SetPosition(glm::vec3(0.0f));
        SetGroundTop(0.0f);
        // This frame on level ground comes before the drop, so the fall is measured from a settled
        // height of 0.
        tw.Step();
        SetGroundTop(-1.0f);
        tw.Step();
        EXPECT_FALSE(player->canFall);
        // The trigger may still be waiting when the frame ends, so a pending "Falling" counts as
        // much as the state itself. The mother's fall uses up canFall in all five cases; only the
        // baby's part differs.
        EXPECT_EQ(baby().IsInState("Falling") || baby().IsTriggerSet("Falling"), c.babyFalls);
        if (car) engine::DestroyImmediate(car);
        if (wings) engine::DestroyImmediate(wings);
    }
}

}  // namespace
}  // namespace game::testing
