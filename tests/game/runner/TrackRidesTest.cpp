// The mother's rides and special actions: the scripted walk, the spin, the car and wings for the
// baby, her own wings, the rocket ride, stealing into the bag and being caught.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Transform.h"
#include "game/meter/CoustumeController.h"
#include "game/runner/ExtraPath.h"
#include "tests/game/runner/TrackFixture.h"

namespace game::testing {
namespace {

// Measures the straight-line distance over all three axes at once, with the bound itself included.
// The default of 0.01 units suits a position caught on the frame she reaches it; checks of a
// resting place pass 1e-4 or 1e-5, so that a near miss there still fails.
bool Near(const glm::vec3& a, const glm::vec3& b, float within = 0.01f) { return glm::distance(a, b) <= within; }

// Adds a path builder to the track fixture. The tests below share one pattern: open a level,
// usually start the run, call the player's method directly, then step the world in small spans and
// look at the objects between them, because the order and the delays matter as much as the end
// state.
class RideTest : public TrackTest {
protected:
    /// A path object whose points are its children at `points`.
    ExtraPath* MakePath(const std::vector<glm::vec3>& points) {
        // The points are given in the order she is to walk them, and the children are created in
        // that same order.
        engine::GameObject* o = tw.Create("Path");
        int i = 0;
        for (const glm::vec3& p : points) {
            engine::GameObject* point = tw.Create("Point " + std::to_string(++i));
            // The parent is set before the position, so that the point ends at the world position
            // asked for, whatever the parent's own transform.
            point->transform().SetParent(&o->transform(), false);
            point->transform().SetPosition(p);
        }
        // Added last, so that the component never sits on a path that still lacks some of its
        // points.
        return o->AddComponent<ExtraPath>();
    }
};

// Two legs of 6 units at 3 units a second take 2 s each. The corner between them shows that she
// visits the first point and does not cut straight to the last.
TEST_F(RideTest, APathIsWalkedAtThreeUnitsASecondAndLeavesHerHeld) {
    Open(LevelType::CareerSelection);
    Run();
    const glm::vec3 from = player->transform().position();
    const glm::vec3 first = from + glm::vec3(0.0f, 0.0f, 6.0f);
    const glm::vec3 second = first + glm::vec3(6.0f, 0.0f, 0.0f);
    ExtraPath* path = MakePath({first, second});
    int done = 0;
    player->ExtraPath(path, [&] { ++done; });
    EXPECT_TRUE(player->TempStop);
    EXPECT_EQ(player->currentPath.get(), path);
    EXPECT_TRUE(player->PrincessAnim->IsTriggerSet("Walk"));

    // Stops on the frame she comes within 0.01 of the corner; the next wait is timed from here,
    // which is why it expects 2 s again and not 4.
    EXPECT_NEAR(SecondsUntil([&] { return Near(player->transform().position(), first); }), 2.0f, 0.05f);
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(SecondsUntil([&] { return done == 1; }), 2.0f, 0.1f) << "the second 6-unit segment";
    EXPECT_TRUE(Near(player->transform().position(), second, 1e-4f));
    // One more second would show a call-back that runs twice, or a walk that goes on past the last
    // point.
    tw.RunSeconds(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(player->TempStop) << "the caller releases her";
    EXPECT_TRUE(Near(player->transform().position(), second, 1e-4f));
}

// A walk asked for while TempStop is already set is dropped whole: no movement, no current path
// and no call-back, so a caller that waits for the call-back would wait for good.
TEST_F(RideTest, APathWalkWhileSheIsHeldDoesNothing) {
    Open(LevelType::CareerSelection);  // standing in the menu: held
    const glm::vec3 at = player->transform().position();
    int done = 0;
    // The point is 3 units off, one second at walking speed, so the 3 s wait leaves ample time for
    // a walk to show itself.
    player->ExtraPath(MakePath({at + glm::vec3(0.0f, 0.0f, 3.0f)}), [&] { ++done; });
    tw.RunSeconds(3.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(player->transform().position(), at);
    EXPECT_FALSE(player->currentPath);
}

// The parameter is her body's turn about the vertical axis, in degrees.
class FlipTest : public RideTest, public ::testing::WithParamInterface<float> {};

TEST_P(FlipTest, TheFlipSpinsTheModelOnceWhileHerAnimationDrivesHer) {
    Open(LevelType::BabyRaise);
    player->transform().SetEulerAngles({0.0f, GetParam(), 0.0f});  // her body's turn
    engine::Transform& model = player->PrincessAnim->transform();
    player->FlipMother();
    EXPECT_TRUE(player->PrincessAnim->applyRootMotion);
    tw.RunSeconds(0.5f);
    // The absolute dot product of two unit quaternions is the cosine of half the angle between
    // them, and the sign is dropped because q and -q are the same rotation. Below 0.9 means that
    // the model is more than about 51 degrees away from the body.
    EXPECT_LT(std::abs(glm::dot(model.rotation(), player->transform().rotation())), 0.9f) << "mid-spin";
    tw.RunSeconds(1.1f);
    EXPECT_FALSE(player->PrincessAnim->applyRootMotion);
    // Compares with the identity rotation in world space, not with the body. At a body turn of 20
    // degrees, a model that merely lined up with the body would give cos 10°, about 0.985, and
    // fail.
    EXPECT_NEAR(std::abs(glm::dot(model.rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f) << "facing straight ahead";
}

// At 0 degrees, facing ahead and facing as the body does are the same thing; only the 20 degree
// case tells them apart.
INSTANTIATE_TEST_SUITE_P(BodyTurns, FlipTest, ::testing::Values(0.0f, 20.0f));

// FlipMother switches root motion on at once, so the flag read straight after each call tells
// whether a flip began, with no frame stepped.
TEST_F(RideTest, AGradeRiseFlipsTheMotherAndAFallDoesNot) {
    Open(LevelType::BabyRaise);
    auto* costumes = player->PrincessAnim->gameObject().AddComponent<CoustumeController>();
    // Starting from grade 2 makes the first call a fall to 1; the second call then counts as a
    // rise back to 2.
    costumes->previousIndex = 2;
    costumes->UpdatePlayer(1);
    EXPECT_FALSE(player->PrincessAnim->applyRootMotion) << "a fall";
    costumes->UpdatePlayer(2);
    EXPECT_TRUE(player->PrincessAnim->applyRootMotion) << "a rise spins her";
}

// Looks at 0.4 s and at 0.6 s, either side of the half second. The meter is already full at the
// first look, while the car is still hidden.
TEST_F(RideTest, TheCarSeatsTheBabyHalfASecondAfterTheMeterRises) {
    Open(LevelType::CareerSelection);
    // The wings are shown beforehand, so that finding them hidden later proves that the car
    // replaced them.
    babyWings->SetActive(true);
    player->GiveBabyACar();
    tw.RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(babyCar->activeSelf());
    tw.RunSeconds(0.2f);
    EXPECT_TRUE(babyCar->activeSelf());
    EXPECT_FALSE(babyWings->activeSelf());
    EXPECT_TRUE(player->BabyAnim->IsTriggerSet("CarSit"));
    EXPECT_TRUE(Near(player->BabyAnim->transform().position(), player->babyCarPosition->transform().position(), 1e-5f));
}

// One level and what the baby's wings do there. The two flags are separate because a baby raise
// level lets the baby fly without making the run any faster.
struct WingCase {
    const char* what;
    LevelType level;
    bool snatch;  // faster for good, flapping harder, with the trail
    bool flies;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's words instead
// of the struct's raw bytes.
void PrintTo(const WingCase& c, std::ostream* out) { *out << c.what; }

class BabyWingTest : public RideTest, public ::testing::WithParamInterface<WingCase> {};

TEST_P(BabyWingTest, TheBabysWingsReplaceTheCarAndSpeedUpASnatchRun) {
    const WingCase& c = GetParam();
    Open(c.level);
    Run();
    babyCar->SetActive(true);
    player->GiveBabyAWing();
    EXPECT_FLOAT_EQ(player->ForwordSpeed, c.snatch ? 13.0f : 10.0f);
    EXPECT_EQ(trail->activeSelf(), c.snatch);
    EXPECT_FLOAT_EQ(babyWings->GetComponent<engine::Animator>()->speed, c.snatch ? 2.0f : 1.0f);
    tw.RunSeconds(0.1f);
    EXPECT_FALSE(babyWings->activeSelf()) << "0.2 s later";
    tw.RunSeconds(0.15f);
    EXPECT_TRUE(babyWings->activeSelf());
    EXPECT_FALSE(babyCar->activeSelf());
    EXPECT_EQ(player->BabyAnim->IsTriggerSet("fly"), c.flies);

    const float z = player->transform().position().z;
    tw.RunSeconds(2.0f);
    // Two seconds at 13 units a second make 26 units, at 10 they make 20. A boost that wore off,
    // as the one for a stolen item does, would fall short.
    EXPECT_NEAR(player->transform().position().z - z, c.snatch ? 26.0f : 20.0f, 0.3f) << "the new speed stays";
}

INSTANTIATE_TEST_SUITE_P(Levels, BabyWingTest,
                         ::testing::Values(WingCase{"snatch run", LevelType::SnatchRun, true, true},
                                           WingCase{"baby raise", LevelType::BabyRaise, false, true},
                                           WingCase{"career selection", LevelType::CareerSelection, false, false},
                                           WingCase{"baby makeover", LevelType::BabyMakeOver, false, false}));

// Bracketed like the baby's wings: still hidden at 0.1 s, shown by 0.3 s, with the meter full by
// then.
TEST_F(RideTest, TheMothersWingsShowAfterTheMeterRises) {
    Open(LevelType::CareerSelection);
    player->GiveMotherAWing();
    tw.RunSeconds(0.1f);
    EXPECT_FALSE(motherWings->activeSelf());
    tw.RunSeconds(0.2f);
    EXPECT_TRUE(motherWings->activeSelf());
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

// Which of the two animators must get the HoldRocket trigger in a given level; the other must not
// get it.
struct RocketCase {
    const char* what;
    LevelType level;
    bool babyHolds;
};

void PrintTo(const RocketCase& c, std::ostream* out) { *out << c.what; }

class RocketTest : public RideTest, public ::testing::WithParamInterface<RocketCase> {};

// Follows the ride by its stages: at about 1 s she stands at the rocket, by 2 s it has become her
// child with the flames on, and some 3 s later she is released at the end point. TempStop stays
// set throughout, and its clearing is what marks the landing.
TEST_P(RocketTest, TheRocketFliesHerToItsEndPointWhereSheRunsOnFromItsHeight) {
    const RocketCase& c = GetParam();
    Open(c.level);
    engine::GameObject* reward = Place("Track/RewardRocket", {0.0f, 0.0f, 10.0f});
    engine::GameObject& rocket = reward->transform().Find("Rocket")->gameObject();
    engine::GameObject& end = reward->transform().Find("End Point")->gameObject();
    engine::GameObject& flames = reward->transform().Find("Rocket/Flames")->gameObject();
    end.transform().SetPosition({0.0f, 2.0f, 40.0f});  // above the lane
    reward->GetComponent<engine::Collider>()->SetEnabled(false);  // the ride is asked for here, not by the offer
    Run();
    player->GiveMe_RocketRide(&rocket, &end, &flames);
    EXPECT_TRUE(player->TempStop);

    tw.RunSeconds(1.05f);
    EXPECT_TRUE(Near(player->transform().position(), rocket.transform().position() + glm::vec3(0.0f, 0.0f, -0.644f)))
        << "she stands at the rocket";
    // Picks holder and other from the case, so that one pair of checks covers both ways round.
    engine::Animator& holder = c.babyHolds ? *player->BabyAnim : *player->PrincessAnim;
    engine::Animator& other = c.babyHolds ? *player->PrincessAnim : *player->BabyAnim;
    EXPECT_TRUE(holder.IsTriggerSet("HoldRocket"));
    EXPECT_FALSE(other.IsTriggerSet("HoldRocket"));
    EXPECT_EQ(rocket.transform().parent(), &reward->transform()) << "not taken yet";

    tw.RunSeconds(1.0f);
    EXPECT_EQ(rocket.transform().parent(), &player->transform());
    EXPECT_TRUE(flames.activeSelf());
    EXPECT_TRUE(player->TempStop);

    // Counts only what is left of the flight, which had already begun when this wait started;
    // hence a bound of 2.5 and not 3.
    ASSERT_GT(SecondsUntil([&] { return !player->TempStop; }), 2.5f) << "a three-second flight";
    EXPECT_TRUE(Near(player->transform().position(), end.transform().position(), 1e-4f));
    EXPECT_FLOAT_EQ(player->desireHight, 2.0f) << "her ground height starts at the end point's";
    EXPECT_FALSE(rocket.activeSelf());
    // The rocket must leave her when it is hidden, or it would remain her child for the rest of
    // the run.
    EXPECT_EQ(rocket.transform().parent(), nullptr);
    std::vector<Effect> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].type, ParticleType::Poof);
    EXPECT_TRUE(Near(effects[0].position, rocket.transform().position(), 1e-4f));
    tw.RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f) << "the meter rose by 0.5";

    tw.RunSeconds(1.5f);
    EXPECT_TRUE(player->BabyAnim->IsTriggerSet("Walk")) << "the baby walks on a second later";
    // The end point hangs at height 2, so a height near 0 means that she came down after the
    // release and did not run on in the air.
    EXPECT_LT(player->transform().position().y, 0.1f) << "the ground ray brought her down";
    EXPECT_GT(player->transform().position().z, 45.0f) << "running on";
}

INSTANTIATE_TEST_SUITE_P(Holders, RocketTest,
                         ::testing::Values(RocketCase{"the mother holds it", LevelType::CareerSelection, false},
                                           RocketCase{"the baby holds it in a snatch run", LevelType::SnatchRun, true},
                                           RocketCase{"the baby holds it in a makeover", LevelType::BabyMakeOver, true}));

// What is stolen, from which side and in what state, with the results. A null reach means that
// neither arm reaches out; topSpeed is the highest speed seen, 12 with the boost and 10 without.
struct StealCase {
    const char* what;
    ItemType type;
    float x;      // the item's side
    bool flying;  // the baby has wings
    const char* reach;
    float fill;
    float topSpeed;
};

void PrintTo(const StealCase& c, std::ostream* out) { *out << c.what; }

class StealTest : public RideTest, public ::testing::WithParamInterface<StealCase> {};

TEST_P(StealTest, AStolenItemHopsIntoTheBagMovesTheMeterAndGivesAShortBoost) {
    const StealCase& c = GetParam();
    Open(LevelType::SnatchRun);
    Run();
    // Shows the wings directly, because GiveBabyAWing would also raise her speed to 13 in this
    // level and hide whether the theft gives a boost.
    babyWings->SetActive(c.flying);
    engine::GameObject* item = tw.Create("Toy");
    item->transform().SetPosition(player->transform().position() + glm::vec3(c.x, 1.0f, 2.0f));
    player->DoStealItem(item, c.type);
    for (const char* side : {"PickR", "PickL"})
        EXPECT_EQ(player->BabyAnim->GetBool(side), c.reach != nullptr && std::string(c.reach) == side) << side;
    EXPECT_EQ(sounds, Strings{"Pick1 0.5"});
    EXPECT_EQ(vibrations, std::vector<int>{50});
    EXPECT_EQ(item->transform().parent(), &bag->transform());

    float top = 0.0f;
    // The boost is over by the time the item is in the bag, so the highest speed is gathered frame
    // by frame.
    for (int i = 0; i < 25; ++i) {
        tw.Step();
        top = std::max(top, player->ForwordSpeed);
    }
    EXPECT_NEAR(top, c.topSpeed, 0.01f);
    EXPECT_NEAR(Fill(), c.fill, 1e-5f);
    tw.RunSeconds(0.6f);
    EXPECT_FALSE(item->activeSelf()) << "gone into the bag after its one-second hop";
    // The item is the bag's child, so a local position of zero is the bag's own origin.
    EXPECT_TRUE(Near(item->transform().localPosition(), glm::vec3(0.0f), 1e-4f));
    EXPECT_TRUE(Near(item->transform().localScale(), glm::vec3(0.0f), 1e-4f));
    EXPECT_FLOAT_EQ(player->ForwordSpeed, 10.0f);
}

// The meter starts at 0.5, and a theft moves it by 0.1: up to 0.6 for a good item, down to 0.4 for
// a bad one. Flying changes the reach and the boost but not the meter.
INSTANTIATE_TEST_SUITE_P(
    Items, StealTest,
    ::testing::Values(StealCase{"a good item on the right", ItemType::Good, 1.0f, false, "PickR", 0.6f, 12.0f},
                      StealCase{"a bad item on the left", ItemType::Bad, -1.0f, false, "PickL", 0.4f, 12.0f},
                      StealCase{"a bad item while the baby flies", ItemType::Bad, 1.0f, true, nullptr, 0.4f, 10.0f}));

TEST_F(RideTest, TheBagSwellsWithEveryStolenItemUpToHalfAsBigAgain) {
    Open(LevelType::SnatchRun);
    Run();
    std::vector<float> sizes;
    // Eight items are enough to meet the limit: at 0.08 each, like the first, they would come to
    // 1.64, beyond 1.5.
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* item = tw.Create("Toy");
        item->transform().SetPosition(player->transform().position() + glm::vec3(1.0f, 1.0f, 2.0f));
        player->DoStealItem(item, ItemType::Good);
        tw.RunSeconds(1.4f);  // the hop, and the bulge settling
        sizes.push_back(bag->transform().localScale().x);
    }
    EXPECT_NEAR(sizes[0], 1.08f, 1e-3f) << "the first item shows in the bag";
    // Equal neighbours are allowed, since the size stays the same once the bag is full.
    for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_GE(sizes[i], sizes[i - 1]) << i;
    EXPECT_NEAR(sizes.back(), 1.5f, 1e-3f) << "a full bag stops growing";
}

// OnCaught has to do all of this within the call, as no frame is stepped before the checks.
TEST_F(RideTest, CaughtStealingSheStopsTheBabyCriesTheCrowdStopsAndTheLevelFails) {
    Open(LevelType::SnatchRun);
    auto* crowd = tw.Create("Crowd")->AddComponent<FakeCrowd>();
    Run();
    // Runs on until canFollowMe is set; without that, finding it cleared afterwards would prove
    // nothing.
    tw.RunSeconds(2.5f);
    ASSERT_TRUE(player->canFollowMe);
    player->OnCaught();
    EXPECT_TRUE(player->TempStop);
    EXPECT_TRUE(player->BabyAnim->GetBool("Cry"));
    EXPECT_FALSE(player->canFollowMe);
    EXPECT_FALSE(player->gameObject().GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(crowd->stopped, 1);
    EXPECT_TRUE(failScreen->activeSelf());
}

}  // namespace
}  // namespace game::testing
