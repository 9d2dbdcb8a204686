// The device profile: the row each memory size gets, what a low battery lowers from the start,
// what a low-memory notice lowers mid-run, and one handler for the whole run.
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "game/services/PerformanceHandler.h"
#include "game/services/ServiceTypes.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace game::testing {
namespace {

// What an untouched render setting reads, to tell "left alone" from "set to 1".
constexpr float kUntouchedFactor = 0.95f;

// The hardware one ProfileRun pretends to have. The run installs both values as fixed readings
// before its handler wakes, and the tests then read the render settings and the reclaim count that
// come out. It is a plain aggregate, so a case can be written {4096, {0.15f, false}}, and {4096,
// {}} keeps the unknown battery.
struct Device {
    int megabytes = 4096;
    engine::BatteryState battery;  // unknown by default
};

// A world whose platform reports `device`, with its handler awake and run once.
class ProfileRun {
public:
    // The device readings, the screen size and the starting settings all go in before the handler
    // exists, so they are in place whether it reads them on waking or in its first frame.
    // `frameSeconds` fixes the pace of the world, which later decides whether a low-memory notice
    // is acted on.
    explicit ProfileRun(const Device& device, float frameSeconds = 1.0f / 60.0f) : tw(1, frameSeconds) {
        RegisterServiceTypes();
        engine::Platform& platform = tw.world().Module<engine::Platform>();
        platform.systemInfo() = engine::SystemInfo::Fixed(device.megabytes);
        platform.battery() = engine::Battery::Fixed(device.battery);
        // Subscribed before the handler is added, so that a request made during start-up is
        // counted as well. The callback holds `this`, so a ProfileRun has to stay where it was
        // built.
        platform.memoryNotices().reclaimRequested.Subscribe([this] { ++reclaims; });
        render().SetHeadlessScreenSize({540, 960});
        render().settings.resolutionFactor = kUntouchedFactor;
        // 60 is also a rate that some profiles choose, so a reading of 60 does not prove that a
        // profile was applied; the rows that end at 30 or 90 do.
        render().settings.targetFrameRate = 60;
        handler = &AddWoken<PerformanceHandler>(tw, "Performance");
        tw.Step();
    }

    engine::RenderSettings& settings() { return render().settings; }
    engine::RenderSystem& render() { return tw.world().Module<engine::RenderSystem>(); }
    // Runs a frame after the notice, so the checks that follow hold whether the handler answers at
    // once or in its next update.
    void Notice() {
        tw.world().Module<engine::Platform>().memoryNotices().RequestLowMemory();
        tw.Step();
    }

    engine::testing::TestWorld tw;
    // Owned by the world, not by this class; a test that changes scene takes a Ref first to see
    // whether the handler is still alive.
    PerformanceHandler* handler = nullptr;
    int reclaims = 0;
};

TEST(PerformanceHandlerTest, MemoryClassesBreakAtEachTableBound) {
    struct Case {
        int megabytes;
        int memoryClass;
        int gigabytes;
    };
    // The sizes come in pairs around each bound, which belongs to the lower class: 1024 is class 0
    // and 1025 is class 1. Gigabytes round up and stop at 8, so 4097 gives 5 and 16384 gives 8.
    // Class 4 covers both 5 and 6 GB, which is why the two numbers are checked apart.
    for (const Case& c : {Case{512, 0, 1}, Case{1024, 0, 1}, Case{1025, 1, 2}, Case{2048, 1, 2}, Case{2049, 2, 3},
                          Case{3072, 2, 3}, Case{3073, 3, 4}, Case{4096, 3, 4}, Case{4097, 4, 5}, Case{6144, 4, 6},
                          Case{6145, 5, 7}, Case{8192, 5, 8}, Case{16384, 5, 8}}) {
        SCOPED_TRACE(::testing::Message() << c.megabytes << " MB");
        EXPECT_EQ(PerformanceHandler::MemoryClass(c.megabytes), c.memoryClass);
        // RamInGB takes no argument and reads the size from the platform of the world, so each
        // case sets up a world of its own.
        engine::testing::TestWorld tw;
        tw.world().Module<engine::Platform>().systemInfo() = engine::SystemInfo::Fixed(c.megabytes);
        EXPECT_EQ(PerformanceHandler::RamInGB(), c.gigabytes);
    }
}

TEST(PerformanceHandlerTest, TheDeviceAndItsBatteryDecideQualityFrameRateAndResolution) {
    const engine::BatteryState unknown;
    const engine::BatteryState low{0.10f, false};
    struct Case {
        Device device;
        int quality;
        int frameRate;
        float factor;  // kUntouchedFactor where the profile leaves the resolution alone
        bool batteryLow;
    };
    // A low battery keeps the quality of the memory row and lowers the other two values: 4096 MB
    // goes from 60 frames and 0.8 to 30 and 0.7, and 8192 MB from 90 and an untouched factor to 60
    // and 0.8. At 2048 MB the rate is at its minimum already, so just the factor drops, from 0.6
    // to 0.5.
    const Case cases[] = {
        {{1024, unknown}, 0, 30, 0.6f, false},
        {{2048, unknown}, 0, 30, 0.6f, false},
        {{2049, unknown}, 0, 60, 0.7f, false},
        {{3072, unknown}, 0, 60, 0.7f, false},
        {{3073, unknown}, 1, 60, 0.8f, false},
        {{4096, unknown}, 1, 60, 0.8f, false},
        {{4097, unknown}, 2, 90, kUntouchedFactor, false},
        {{8192, unknown}, 2, 90, kUntouchedFactor, false},
        // Discharging at or under 15 %: the minimum rate and resolution from the start.
        {{2048, low}, 0, 30, 0.5f, true},
        {{3072, low}, 0, 30, 0.6f, true},
        {{4096, {0.15f, false}}, 1, 30, 0.7f, true},
        {{8192, low}, 2, 60, 0.8f, true},
        // Not low: a little above the line, on a charger, or no reading (an empty level).
        {{4096, {0.16f, false}}, 1, 60, 0.8f, false},
        {{8192, {0.10f, true}}, 2, 90, kUntouchedFactor, false},
        {{4096, {0.0f, false}}, 1, 60, 0.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.device.megabytes << " MB, battery " << c.device.battery.level
                                          << (c.device.battery.charging ? " charging" : ""));
        // The profile has to be chosen afresh in each new world although BatteryWasLow and
        // CurrentProfile are static: the row after the low 8192 MB one must read false again.
        ProfileRun run(c.device);
        EXPECT_EQ(run.settings().qualityLevel, c.quality);
        EXPECT_EQ(run.settings().targetFrameRate, c.frameRate);
        EXPECT_FLOAT_EQ(run.settings().resolutionFactor, c.factor);
        EXPECT_EQ(PerformanceHandler::BatteryWasLow(), c.batteryLow);
        EXPECT_EQ(run.reclaims, c.batteryLow ? 1 : 0) << "a low battery frees unused memory too";
        // A low-battery start already uses up the one resolution drop of the run, so the flag is
        // set before any notice arrives.
        EXPECT_EQ(run.handler->ResAlreadyOptimzied, c.batteryLow);
        EXPECT_EQ(PerformanceHandler::CurrentProfile().QualityIndex, c.quality);
        // Holds the full screen size even in the rows where the factor is as low as 0.5.
        EXPECT_EQ(run.handler->DefaultResolution, glm::vec2(540, 960));
    }
}

TEST(PerformanceHandlerTest, ALowMemoryNoticeLowersTheProfileOnlyWhenTheGameRunsAboveThirtyFrames) {
    struct Case {
        int megabytes;
        float frameSeconds;
        bool lowered;
        int frameRate;
        float factor;
    };
    // A notice needs both a measured rate above 30 and a target above 30. 1/31 s a frame just
    // passes and 1/30 s does not, while 2048 MB fails on its target. The lowered values belong to
    // the memory row, so 8192 MB falls to 60 and not to 30.
    const Case cases[] = {
        {4096, 1.0f / 60.0f, true, 30, 0.7f},
        {3072, 1.0f / 60.0f, true, 30, 0.6f},
        {8192, 1.0f / 60.0f, true, 60, 0.8f},
        {4096, 1.0f / 31.0f, true, 30, 0.7f},
        // Running at 30 or slower, or aiming at 30 already: nothing to gain.
        {4096, 1.0f / 30.0f, false, 60, 0.8f},
        {4096, 1.0f / 20.0f, false, 60, 0.8f},
        {2048, 1.0f / 60.0f, false, 30, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.megabytes << " MB at " << 1.0f / c.frameSeconds << " fps");
        ProfileRun run({c.megabytes, {}}, c.frameSeconds);
        run.tw.Step(5);
        run.Notice();
        EXPECT_EQ(run.settings().targetFrameRate, c.frameRate);
        EXPECT_FLOAT_EQ(run.settings().resolutionFactor, c.factor);
        // A notice that lowers nothing asks for no memory to be freed either.
        EXPECT_EQ(run.reclaims, c.lowered ? 1 : 0);
        EXPECT_EQ(run.handler->ResAlreadyOptimzied, c.lowered);
    }
}

TEST(PerformanceHandlerTest, ASecondNoticeSetsTheFrameRateAgainButNotTheResolution) {
    ProfileRun run({8192, {}});
    run.Notice();
    ASSERT_EQ(run.settings().targetFrameRate, 60);
    ASSERT_FLOAT_EQ(run.settings().resolutionFactor, 0.8f);
    // Both values are raised by hand so that a second write can be seen; left at 60 and 0.8 they
    // would read the same whether or not the handler wrote them again.
    run.settings().targetFrameRate = 90;
    run.settings().resolutionFactor = 1.0f;
    run.tw.Step(10);

    run.Notice();
    EXPECT_EQ(run.settings().targetFrameRate, 60);
    EXPECT_FLOAT_EQ(run.settings().resolutionFactor, 1.0f) << "the resolution is lowered once per run";
    EXPECT_EQ(run.reclaims, 2);
}

TEST(PerformanceHandlerTest, ALowBatteryStartCountsAsTheOneResolutionDrop) {
    ProfileRun run({4096, {0.05f, false}});
    ASSERT_FLOAT_EQ(run.settings().resolutionFactor, 0.7f);
    // The target has to go back above 30, because a handler already aiming at 30 ignores the
    // notice and the test would then prove nothing about the resolution.
    run.settings().targetFrameRate = 60;
    run.settings().resolutionFactor = 0.8f;
    run.Notice();
    EXPECT_EQ(run.settings().targetFrameRate, 30);
    EXPECT_FLOAT_EQ(run.settings().resolutionFactor, 0.8f);
}

TEST(PerformanceHandlerTest, ADisabledHandlerIgnoresNotices) {
    ProfileRun run({4096, {}});
    run.handler->SetEnabled(false);
    // At 60 frames with a target of 60 this notice would lower the profile, so the unchanged
    // values come from the handler being disabled.
    run.Notice();
    EXPECT_EQ(run.settings().targetFrameRate, 60);
    EXPECT_EQ(run.reclaims, 0);
    run.handler->SetEnabled(true);
    run.Notice();
    EXPECT_EQ(run.settings().targetFrameRate, 30);
}

TEST(PerformanceHandlerTest, TheFirstHandlerServesTheRunAndLaterOnesGoWithoutApplyingAnything) {
    ProfileRun run({4096, {}});
    EXPECT_TRUE(PerformanceHandler::hasInitialized());
    const engine::Ref<PerformanceHandler> first(run.handler);
    LoadEmptyScene(run.tw);
    ASSERT_TRUE(first) << "kept across the scene load";

    // A 4096 MB device gets quality 1, so a copy that applied the profile would turn this 2 back
    // into 1.
    run.settings().qualityLevel = 2;
    PerformanceHandler& copy = AddWoken<PerformanceHandler>(run.tw, "Another");
    // Taken before the frames run, since the copy goes away during them and `copy` must not be
    // used afterwards.
    engine::Ref<engine::GameObject> copyObject(&copy.gameObject());
    run.tw.Step(2);
    EXPECT_FALSE(copyObject) << "a later copy destroys itself";
    EXPECT_EQ(run.settings().qualityLevel, 2) << "and chooses no profile";

    run.Notice();
    // A copy that was still listening would make this 2.
    EXPECT_EQ(run.reclaims, 1) << "one handler answers the notice";
}

}  // namespace
}  // namespace game::testing
