// Ramp rewards from their templates: each offers its ride once for a rewarded ad under its own
// placement, and only a watched ad gives it.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/runner/RampRewards.h"
#include "tests/game/runner/TrackFixture.h"

namespace game::testing {
namespace {

enum class Ride { None, BabyCar, BabyWings, MotherWings };

struct RewardCase {
    const char* what;
    const char* path;
    const char* placement;
    /// The ride object that shows when the reward is granted; none for stairs and rocket.
    Ride ride;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RewardCase. It makes a failure name its case instead of dumping the struct's bytes.
void PrintTo(const RewardCase& c, std::ostream* out) { *out << c.what; }

class RewardTest : public TrackTest, public ::testing::WithParamInterface<RewardCase> {
protected:
    RampRewards* PlaceReward(const char* path) {
        engine::GameObject* o = Place(path, {0.0f, 0.0f, 8.0f});
        return o ? o->GetComponent<RampRewards>() : nullptr;
    }
    // Ride::None gives null, and the test uses that to choose between its two sets of
    // expectations.
    engine::GameObject* RideObject(Ride ride) const {
        switch (ride) {
            case Ride::BabyCar: return babyCar;
            case Ride::BabyWings: return babyWings;
            case Ride::MotherWings: return motherWings;
            case Ride::None: break;
        }
        return nullptr;
    }
};

TEST_P(RewardTest, AWatchedAdGivesTheRideOfferedUnderTheRewardsOwnPlacement) {
    const RewardCase& c = GetParam();
    Open(LevelType::CareerSelection);
    RampRewards* reward = PlaceReward(c.path);
    ASSERT_NE(reward, nullptr);
    int successes = 0;
    // Stairs and rocket show no ride object, so this event is the only sign of their grant. The
    // listener has to be in place before the run reaches the reward.
    reward->Onsuccess.AddListener([&] { ++successes; });
    Run();
    // The reward stands at z = 8. She meets its collider a little before its centre, so the offer
    // has been made by 7.8.
    ASSERT_TRUE(RunPast(7.8f));
    EXPECT_EQ(RewardedPlacements(), Strings{c.placement});
    EXPECT_FALSE(reward->gameObject().GetComponent<engine::Collider>()->enabled()) << "offered once";

    // Either sign ends the wait, since a ride announces itself with an effect and the other
    // rewards with the event.
    ASSERT_GT(SecondsUntil([&] { return !Effects().empty() || successes > 0; }, 2.0f), 0.0f) << "granted";
    if (engine::GameObject* ride = RideObject(c.ride)) {
        const std::vector<Effect> effects = Effects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].type, ParticleType::Poof);
        EXPECT_LT(glm::distance(effects[0].position, ride->transform().position()), 0.25f) << "where the ride appears";
        EXPECT_FALSE(reward->gameObject().activeSelf()) << "the reward is taken";
        // The effect comes first and the ride is looked for only afterwards, so the test gives it
        // 0.6 seconds to show.
        tw.RunSeconds(0.6f);
        EXPECT_TRUE(ride->activeSelf());
        EXPECT_FLOAT_EQ(Fill(), 1.0f);
        EXPECT_EQ(successes, 0);
    } else {
        // Stairs and rocket keep the reward object active after the grant, where a ride reward is
        // switched off. None of the three ride objects may appear.
        EXPECT_EQ(successes, 1);
        EXPECT_TRUE(reward->gameObject().activeSelf());
        for (engine::GameObject* shown : {babyCar, babyWings, motherWings}) EXPECT_FALSE(shown->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, RewardTest,
    ::testing::Values(RewardCase{"car", "Track/RewardCar", "Gameplay_Car", Ride::BabyCar},
                      RewardCase{"baby wings", "Track/RewardWings", "Gameplay_Wings", Ride::BabyWings},
                      RewardCase{"mother wings", "Track/RewardMotherWing", "Gameplay_MotherWing", Ride::MotherWings},
                      RewardCase{"stairs", "Track/RewardStairs", "Gameplay_stairs", Ride::None},
                      RewardCase{"rocket", "Track/RewardRocket", "Gameplay_rocket", Ride::None}));

TEST_F(TrackTest, AGrantedRocketRewardStartsTheRideToItsEndPoint) {
    Open(LevelType::CareerSelection);
    engine::GameObject* reward = Place("Track/RewardRocket", {0.0f, 0.0f, 8.0f});
    Run();
    ASSERT_TRUE(RunPast(7.8f));
    // The ride is followed through TempStop: first wait until it is set, then until it is cleared.
    // Her position is compared only after that, when she has been let go at the reward's own "End
    // Point" child.
    ASSERT_GT(SecondsUntil([&] { return player->TempStop; }), 0.0f) << "the ride holds her";
    ASSERT_GT(SecondsUntil([&] { return !player->TempStop; }), 0.0f);
    EXPECT_LT(glm::distance(player->transform().position(), reward->transform().Find("End Point")->position()), 1e-3f);
}

// Three ways to end up without a watched ad: one is shown but closed early, there is none to fill
// the request, or the device is offline although an ad would be there.
struct DeclineCase {
    const char* what;
    float fill;
    bool online;
    bool closedEarly;
};

void PrintTo(const DeclineCase& c, std::ostream* out) { *out << c.what; }

class DeclinedRewardTest : public TrackTest, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(DeclinedRewardTest, WithoutAWatchedAdSheRunsOnWithNoRewardAndNoSecondOffer) {
    const DeclineCase& c = GetParam();
    // The ad setup comes before the level opens and the run begins, so it already holds when she
    // reaches the reward.
    ConfigureAds(c.fill, c.online);
    if (c.closedEarly) CloseAdsAtOnce();
    Open(LevelType::CareerSelection);
    engine::GameObject* reward = Place("Track/RewardCar", {0.0f, 0.0f, 8.0f});
    Run();
    ASSERT_TRUE(RunPast(7.8f));
    // Three seconds leave time for a refused ad to finish and for a wrongly given ride to appear.
    tw.RunSeconds(3.0f);
    EXPECT_FALSE(player->TempStop) << "running on";
    EXPECT_FALSE(babyCar->activeSelf());
    EXPECT_TRUE(reward->activeSelf());
    // A granted ride would have raised this to 1, so 0.5 means it was left alone.
    EXPECT_FLOAT_EQ(Fill(), 0.5f);

    // She is set back in front of the reward and runs right through it, from 4 to past 10. A
    // second offer would add another entry to the placements.
    Teleport({0.0f, 0.0f, 4.0f});
    ASSERT_TRUE(RunPast(10.0f));
    EXPECT_EQ(RewardedPlacements(), Strings{"Gameplay_Car"}) << "offered once";
    // Ads can be filled again from here on, so an old request that was still waiting would now
    // bring the car out.
    ConfigureAds(1.0f);
    tw.RunSeconds(2.0f);
    EXPECT_FALSE(babyCar->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Ads, DeclinedRewardTest,
                         ::testing::Values(DeclineCase{"closed before its end", 1.0f, true, true},
                                           DeclineCase{"no ad to show", 0.0f, true, false},
                                           DeclineCase{"offline", 1.0f, false, false}));

}  // namespace
}  // namespace game::testing
