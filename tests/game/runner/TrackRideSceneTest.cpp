// The shipped test track run by a player's finger: over the boost pad, into the hurdle, through
// the side zone on the left, up the side ramp into the car reward (its ad watched on the simulated
// service), and on to the finish line.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/meter/BarHandler.h"
#include "tests/support/GameCues.h"
#include "tests/support/ShippedTrack.h"

namespace game::testing {
namespace {

class TrackRideSceneTest : public ShippedTrackTest {
protected:
    TrackRideSceneTest() {
        engine::AdSettings ads;  // quick ads, so that the reward comes while she runs
        ads.primary.loadLatencySeconds = ads.mediation.loadLatencySeconds = 0.1f;
        ads.rewardedSeconds = ads.interstitialSeconds = 0.5f;
        platform().ConfigureAds(ads, 1, engine::AdTiming::GameTime);
        OpenTrack();
    }
    engine::Platform& platform() { return world().Module<engine::Platform>(); }
    float Fill() { return GameManager::Instance->playerBar->FillAmount(); }
    engine::GameObject* Find(const char* path) {
        engine::GameObject* track = engine::GameObject::Find("Runner Track");
        engine::Transform* t = track ? track->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
};

TEST_F(TrackRideSceneTest, APlayerHitsThePadTheHurdleTheSideZoneAndTheCarReward) {
    ASSERT_NE(mother, nullptr);
    engine::GameObject* carReward = Find("Track Objects/Car Reward");
    ASSERT_NE(carReward, nullptr) << "the track content has loaded";
    engine::GameObject* car = runner().car.get();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->activeSelf());

    Tap();
    RunTo(80.0f);
    EXPECT_FLOAT_EQ(runner().ForwordSpeed, 9.0f);
    RunTo(84.0f);
    tw.RunSeconds(0.3f);
    EXPECT_NEAR(runner().ForwordSpeed, 13.5f, 0.01f) << "the boost pad";

    RunTo(92.0f);
    const float before = Fill();
    const int grade = runner().motherCoustume->index;
    RunTo(93.9f);
    tw.RunSeconds(0.35f);  // the meter's change, before the gate pair at z 100
    ASSERT_LT(At().z, 99.5f);
    EXPECT_TRUE(runner().PrincessAnim->IsInState("Stumble")) << "the hurdle tripped her";
    // Its -0.25 lowers the bar, or empties it and costs her a grade.
    const int now = runner().motherCoustume->index;
    EXPECT_TRUE(now == grade ? Fill() == std::max(0.0f, before - 0.25f) : now == grade - 1)
        << "grade " << grade << " -> " << now << ", fill " << before << " -> " << Fill();

    RunTo(120.0f);
    SteerTo(-1.2f);
    RunTo(133.0f);
    EXPECT_FLOAT_EQ(runner().minWidth, -2.0f) << "the side zone keeps her left";
    EXPECT_FLOAT_EQ(runner().maxWidth, -0.5f);
    EXPECT_LE(At().x, -0.5f);
    RunTo(147.0f);
    EXPECT_FLOAT_EQ(runner().minWidth, -3.0f) << "and lets her go";
    EXPECT_FLOAT_EQ(runner().maxWidth, 3.0f);

    RunTo(160.0f);
    EXPECT_GT(At().y, 0.8f) << "up the side ramp";
    RunTo(165.0f);
    EXPECT_EQ(RewardedPlacements(platform()), std::vector<std::string>{"Gameplay_Car"});
    tw.RunSeconds(1.5f);
    EXPECT_TRUE(car->activeSelf()) << "the ad was watched and the baby rides";
    EXPECT_FALSE(carReward->activeSelf());

    RunTo(200.0f);
    EXPECT_TRUE(runner().TempStop) << "held at the finish line";
    EXPECT_NEAR(At().z, 187.5f, 0.5f);
    EXPECT_TRUE(car->activeSelf());
}

}  // namespace
}  // namespace game::testing
