// Vibration honours the player's switch and the device's memory, and can be cut short.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameData.h"
#include "game/services/Vibration.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

struct VibrationCase {
    int setting;
    int megabytes;
    bool pulses;
};

TEST(VibrationTest, APulseNeedsTheSwitchOnAndMoreThanTwoGigabytes) {
    // The rows at 2048 and 2049 MB pin the limit as exclusive: exactly two gigabytes gives no
    // pulse, one megabyte more does.
    const VibrationCase cases[] = {
        {1, 4096, true}, {0, 4096, false}, {1, 2048, false}, {0, 2048, false}, {1, 2049, true},
    };
    for (const VibrationCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Vibration " << c.setting << ", " << c.megabytes << " MB");
        // A new world for each row keeps one row's pulses out of the next row's count.
        engine::testing::TestWorld tw;
        engine::Platform& platform = tw.world().Module<engine::Platform>();
        platform.systemInfo() = engine::SystemInfo::Fixed(c.megabytes);
        GameData::SetVibration(c.setting);
        Vibration::Vibrate(60);
        // This must stop the test on a mismatch, because the first pulse is read next and an empty
        // list has none.
        ASSERT_EQ(platform.vibrator().pulses().size(), c.pulses ? 1u : 0u);
        if (c.pulses) {
            EXPECT_EQ(platform.vibrator().pulses()[0].milliseconds, 60);
        }
        EXPECT_EQ(platform.vibrator().vibrating(), c.pulses);
    }
}

TEST(VibrationTest, CancelEndsARunningPulse) {
    engine::testing::TestWorld tw;
    engine::Vibrator& vibrator = tw.world().Module<engine::Platform>().vibrator();
    // The pulse is long enough to be still running after one step, so its end can only come from
    // Cancel.
    Vibration::Vibrate(500);
    tw.Step();
    ASSERT_TRUE(vibrator.vibrating());
    Vibration::Cancel();
    EXPECT_FALSE(vibrator.vibrating());
}

}  // namespace
}  // namespace game::testing
