// The game's statics (touch state, the coin counter's total, the singletons, the ad start-up
// notices) live in the world: a world made after another starts from their defaults.
#include <gtest/gtest.h>

#include "game/ads/AdsManager.h"
#include "game/core/GameManager.h"
#include "game/meta/UIUpdate.h"
#include "game/runner/FixedTouchField.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

TEST(WorldStatics, NothingCarriesOverToTheNextWorld) {
    int earlierSubscriberCalls = 0;
    {
        engine::testing::TestWorld first;
        FixedTouchFieldBase::Pressed = true;
        FixedTouchFieldBase::Flag = true;
        FixedTouchField::TouchDist = glm::vec2(12.0f, 3.0f);
        UIUpdate::oldvalue = 500;
        GameManager::Instance = first.Create("Level")->AddComponent<GameManager>();
        AdsManager::PrimaryInitialized.value().Subscribe([&] { ++earlierSubscriberCalls; });
        ASSERT_TRUE(GameManager::Instance);
    }
    engine::testing::TestWorld second;
    EXPECT_FALSE(FixedTouchFieldBase::Pressed);
    EXPECT_FALSE(FixedTouchFieldBase::Flag);
    EXPECT_EQ(FixedTouchField::TouchDist.value(), glm::vec2(0.0f));
    EXPECT_EQ(UIUpdate::oldvalue.value(), 0);
    EXPECT_FALSE(GameManager::Instance);
    AdsManager::PrimaryInitialized.value().Invoke();
    EXPECT_EQ(earlierSubscriberCalls, 0) << "a subscriber of the first world is not called by the second";
}

TEST(WorldStatics, TwoLiveWorldsEachSeeTheirOwn) {
    engine::testing::TestWorld one;
    FixedTouchFieldBase::Pressed = true;
    engine::testing::TestWorld two;  // current from now on
    EXPECT_FALSE(FixedTouchFieldBase::Pressed);
    one.world().MakeCurrent();
    EXPECT_TRUE(FixedTouchFieldBase::Pressed);
}

}  // namespace
}  // namespace game::testing
