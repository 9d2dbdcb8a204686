// Civilians on the track: what the touch takes and who chases, how a chaser runs, catches her,
// keeps to the lane and gives up.
#include <algorithm>

#include "engine/physics/Physics.h"
#include "tests/game/levels/snatch/SnatchFixture.h"

namespace game::testing {
namespace {

using CivillianTest = SnatchTest;

// Puts copies of the shipped civilians on a flat lane, steps the world and reads back their state,
// the crowd's list of chasers and the meter. A touch either moves the held item into her bag or
// leaves it with the civilian, and half a second later the civilian counts as a chaser. Chasers
// move only while the player's canFollowMe is on, so the tests that make a chaser directly switch
// it on by hand, while the chase test waits for the run to do so. The helper here climbs the
// parents to tell who holds an item; an object counts as under itself, and null is under nothing.
bool Under(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (const engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

// One civilian template and what its touch should do. Where takesItem is false the item stays on
// the civilian, no poof shows, the bump is heard and the meter keeps its 0.5.
struct TouchCase {
    const char* name;
    const char* path;
    bool takesItem;
    const char* waiting;  // the animation state before the touch
};

class TouchTest : public SnatchTest, public ::testing::WithParamInterface<TouchCase> {};

// Checks two moments of one touch: the frame the visual is hidden, when the item has its new place
// but nobody chases yet, and just over half a second later, when the chase state is complete.
TEST_P(TouchTest, ATouchTakesWhatTheCivilianHoldsAndHalfASecondLaterItChases) {
    const TouchCase& c = GetParam();
    {
        OpenSnatch();
        // Gives the civilian a parent, so that the check for a null parent after the touch proves
        // it was detached.
        engine::GameObject* holder = tw.Create("Track");
        Civillian* civilian = PlaceCivilian(c.path, {0.0f, 0.0f, 6.0f});
        civilian->transform().SetParent(&holder->transform(), true);
        // Taken before the touch, so the same object can be looked for afterwards under the bag or
        // under the civilian.
        engine::GameObject* held = civilian->PickPocketItem.get();
        ASSERT_NE(held, nullptr);
        tw.Step();
        EXPECT_EQ(State(*civilian), c.waiting);
        EXPECT_TRUE(Shown(civilian->visual));

        Run();
        // The hidden visual marks the touch. SecondsUntil gives a negative number when the time
        // runs out, hence the comparison with zero.
        ASSERT_GE(SecondsUntil([&] { return !Shown(civilian->visual); }, 2.0f), 0.0f) << "she reaches the civilian";
        EXPECT_EQ(civilian->transform().parent(), nullptr) << "it leaves the track's object";
        EXPECT_TRUE(held->activeSelf());
        EXPECT_EQ(Under(held, bag), c.takesItem);
        EXPECT_EQ(Under(held, &civilian->gameObject()), !c.takesItem);
        EXPECT_EQ(Effects().size(), c.takesItem ? 1u : 0u) << "a poof where the item was";
        EXPECT_TRUE(Chasers().empty()) << "not a chaser yet";
        EXPECT_FALSE(civilian->canFollow);
        EXPECT_FALSE(Shown(civilian->emoji));
        const bool bumpHeard = std::find(sounds.begin(), sounds.end(), "Curse3 0.5") != sounds.end();
        EXPECT_EQ(bumpHeard, !c.takesItem) << "a touch that takes nothing is still heard";

        Wait(0.52f);  // and a frame for the animation to take the trigger
        EXPECT_EQ(Chasers(), std::vector<std::string>{"Civilian"});
        EXPECT_TRUE(civilian->canFollow);
        EXPECT_EQ(State(*civilian), "Run");
        EXPECT_TRUE(Shown(civilian->Trail));
        EXPECT_TRUE(Shown(civilian->emoji)) << "the turn to chase shows on its face";
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Curse2 0.7"), sounds.end()) << "and is heard";
        // The meter opens at 0.5 and a stolen item adds 0.1; the dancer gives nothing, so hers
        // stays at 0.5.
        EXPECT_NEAR(Fill(), c.takesItem ? 0.6f : 0.5f, 1e-4f) << "a stolen item is a good one";
        EXPECT_NEAR(civilian->speed, player->ForwordSpeed, 1.0f);
        // Either of two sideways aims is accepted: a unit to her left or straight at her.
        EXPECT_TRUE(civilian->offset.x == -1.0f || civilian->offset.x == 0.0f) << civilian->offset.x;
    }
}

INSTANTIATE_TEST_SUITE_P(Civilians, TouchTest,
                         ::testing::Values(TouchCase{"TeddyTaken", "Snatch/CivilianTeddy", true, "Idle"},
                                           TouchCase{"LollyTaken", "Snatch/CivilianLolly", true, "Idle"},
                                           TouchCase{"DancerKeepsHerBalloon", "Snatch/DancingCivilian", false,
                                                     "BootyDance"}),
                         [](const auto& param) { return std::string(param.param.name); });

// She stands at the start, well short of the civilian at z 30, and the touches are direct calls.
// Each 0.6 s wait outlasts the half second before a chase, so the second touch and the Resume both
// meet a civilian that is already a chaser. A second taking would bring the meter to 0.7 instead
// of 0.6.
TEST_F(CivillianTest, ATouchedAgainChaserIsListedOnceAndItsItemIsTakenOnce) {
    OpenSnatch();
    Civillian* civilian = PlaceCivilian("Snatch/CivilianTeddy", {0.0f, 0.0f, 30.0f});
    Wait(1.1f);
    civilian->OnPlayerSteal();
    Wait(0.6f);
    civilian->OnPlayerSteal();
    Wait(0.6f);
    civilian->Resume();
    Wait(0.5f);
    EXPECT_EQ(Chasers(), std::vector<std::string>{"Civilian"});
    EXPECT_NEAR(Fill(), 0.6f, 1e-4f) << "the teddy went to the bag once";
}

struct CatchCase {
    float distance;
    bool caught;
};

class CatchTest : public SnatchTest, public ::testing::WithParamInterface<CatchCase> {};

// Only the near chaser is within reach. The far one, 8 units behind, can stop only because the
// catch is passed on to the whole crowd, which is why its state is checked too.
TEST_P(CatchTest, AChaserCloserThanAFifthOfAUnitCatchesHerAndEveryChaserStops) {
    const CatchCase& c = GetParam();
    {
        OpenSnatch();
        Civillian* near = PlaceCivilian("Snatch/DancingCivilian", {-c.distance, 0.0f, 0.0f}, "Near");
        Civillian* far = PlaceCivilian("Snatch/CivilianTeddy", {0.0f, 0.0f, -8.0f}, "Far");
        Wait(1.1f);  // the civilians take the crowd's notices from now on
        // Standing still (speed 0) so that the distance is exactly the one placed.
        MakeChaser(*far, 0.0f);
        MakeChaser(*near, 0.0f);
        // No run opens the chase here, so it is opened by hand.
        player->canFollowMe = true;
        tw.Step();
        EXPECT_EQ(Failed(), c.caught);
        // Holds in both cases, since she was never set running.
        EXPECT_EQ(player->TempStop, true);
        EXPECT_EQ(player->canFollowMe, !c.caught);
        EXPECT_EQ(player->BabyAnim->GetBool("Cry"), c.caught);
        EXPECT_EQ(near->anim->GetBool("punch"), c.caught);
        EXPECT_EQ(player->gameObject().GetComponent<engine::Collider>()->enabled(), !c.caught);
        EXPECT_EQ(far->canFollow, !c.caught);
        EXPECT_EQ(Chasers().empty(), c.caught);
        if (c.caught) {
            // The animation takes one more frame to show that the far chaser has stopped.
            tw.Step();
            EXPECT_EQ(State(*far), "Idle");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, CatchTest, ::testing::Values(CatchCase{0.19f, true}, CatchCase{0.2f, false}));

// The chaser's speed relative to hers, in units a second, and how the chase should end.
struct ChaseCase {
    const char* name;
    float speedOverHers;
    bool caught;
};

class ChaseTest : public SnatchTest, public ::testing::WithParamInterface<ChaseCase> {};

// Covers a whole chase from a real touch. Both endings clear canFollow, so the fail screen, the
// civilian's active state and the distance tell them apart.
TEST_P(ChaseTest, AFasterChaserRunsHerDownAndASlowerOneGivesUpTwentyUnitsBehind) {
    const ChaseCase& c = GetParam();
    {
        OpenSnatch();
        Civillian* civilian = PlaceCivilian("Snatch/DancingCivilian", {0.0f, 0.0f, 3.0f});
        Run();
        ASSERT_GE(SecondsUntil([&] { return civilian->canFollow; }, 2.0f), 0.0f);
        // Set once it is a chaser, in place of its own speed, which lies within 1 of hers. At 3
        // units a second slower it falls 20 units behind in under 7 s, well inside the 15 s
        // allowed below.
        civilian->speed = player->ForwordSpeed + c.speedOverHers;
        civilian->offset.x = 0.0f;  // aimed at her, not a unit to her left where it would run alongside
        const float startedAt = civilian->transform().position().z;
        ASSERT_GE(SecondsUntil([&] { return player->canFollowMe; }, 3.0f), 0.0f) << "the chase opens 2 s into the run";
        // Compared exactly, because a waiting chaser must not move at all.
        EXPECT_EQ(civilian->transform().position().z, startedAt) << "it waits for the chase to open";

        const float ended = SecondsUntil([&] { return !civilian->canFollow; }, 15.0f);
        ASSERT_GE(ended, 0.0f) << "the chase ends";
        EXPECT_EQ(Failed(), c.caught);
        EXPECT_EQ(civilian->gameObject().activeSelf(), c.caught) << "one who gives up is gone";
        EXPECT_TRUE(Chasers().empty());
        if (c.caught) {
            EXPECT_LT(glm::distance(civilian->transform().position(), At()), 0.2f);
        } else {
            EXPECT_GT(civilian->Distance, 20.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, ChaseTest,
                         ::testing::Values(ChaseCase{"FasterCatches", 4.0f, true}, ChaseCase{"SlowerGivesUp", -3.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The parameter is the side of the lane: 1 for positive x, -1 for negative x.
class LaneTest : public SnatchTest, public ::testing::WithParamInterface<float> {};

// Multiplying by the side lets one set of checks serve both edges. From x 3.5 the offset must lie
// between -1 and -0.1, from x -3.5 between 0.1 and 1. At speed 5 it covers 2.5 units in the half
// second, too little to reach her from over 5 units away, so no catch cuts the check short.
TEST_P(LaneTest, AChaserPastTheLaneEdgeIsSentBackTowardsTheMiddle) {
    const float side = GetParam();
    {
        OpenSnatch();
        Civillian* civilian = PlaceCivilian("Snatch/CivilianLolly", {3.5f * side, 0.0f, -4.0f});
        tw.Step();
        MakeChaser(*civilian, 5.0f);
        player->canFollowMe = true;
        tw.Step();
        EXPECT_GE(civilian->offset.x * -side, 0.1f);
        EXPECT_LE(civilian->offset.x * -side, 1.0f);
        Wait(0.5f);
        EXPECT_LT(civilian->transform().position().x * side, 3.0f) << "back inside the lane";
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, LaneTest, ::testing::Values(1.0f, -1.0f));

}  // namespace
}  // namespace game::testing
