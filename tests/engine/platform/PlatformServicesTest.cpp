// The services inside a world: the program's start-up of the real ones, a rewarded ad played
// through the frame loop, and the low-memory notice from automation and from SIGUSR1.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/JsonLinesAnalytics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Exercises the services through Platform::Get, which reaches the platform of the world each test
// has just made. The first tests look at what is installed, before and after
// RegisterPlatformServices is given a PlatformSetup with folders and overrides. The later ones
// step the world frame by frame and count callbacks, because ads and low-memory notices move
// forward only with frames. A TestWorld therefore has to exist before the platform is fetched, and
// set-up comes before the steps.
std::filesystem::path Assets() {
    // getenv gives null when the variable is unset; the fallback is then relative to the working
    // directory of the test run.
    const char* env = std::getenv("GAME_ASSETS");
    return env ? std::filesystem::path(env) : std::filesystem::path("assets");
}

TEST(PlatformServices, AFreshWorldHasDeterministicStandIns) {
    testing::TestWorld test;
    Platform& platform = Platform::Get();
    // The references returned by the platform are of base types, so a cast to pointer is used to
    // see which implementation is behind them; it gives null on a mismatch instead of throwing.
    EXPECT_NE(dynamic_cast<MemoryAnalytics*>(&platform.analytics()), nullptr);
    EXPECT_EQ(platform.systemInfo().SystemMemoryMb(), SystemInfo::kUnknownMemoryMb);
    EXPECT_FALSE(platform.battery().State().known());
    EXPECT_EQ(platform.connection().quality(), ConnectionQuality::Good);
}

TEST(PlatformServices, TheProgramsStartUpInstallsTheRealServices) {
    testing::TempFolder data;
    testing::TestWorld test;
    PlatformSetup setup;
    setup.dataFolder = data.path();
    setup.assetsFolder = Assets();
    setup.headless = true;
    setup.overrides.deviceMemoryMb = 2048;
    setup.overrides.battery = BatteryState{0.1f, false};
    // Capturing starts right before registration, so the check that follows is about messages from
    // registration and not from building the world.
    testing::LogCapture log;
    RegisterPlatformServices(test.world(), setup);
    EXPECT_TRUE(log.messages().empty()) << log.Joined();

    Platform& platform = Platform::Get();
    EXPECT_EQ(platform.systemInfo().SystemMemoryMb(), 2048);
    EXPECT_FLOAT_EQ(platform.battery().level(), 0.1f);
    EXPECT_EQ(platform.connection().quality(), ConnectionQuality::Good);
    // The -1 fallback would show that the setting was not loaded; 30 has to come from the assets
    // folder.
    EXPECT_EQ(platform.remoteSettings().GetInt("NextInterstitialDelay", -1), 30);
    EXPECT_TRUE(platform.ads().settings().mediation.reachable);

    // Three frames of 1/60 s put the world's clock at 0.05 s, the time expected in the event
    // below.
    test.Step(3);
    platform.analytics().Progression(ProgressionStatus::Start, {"LVL_0_0_Start"});
    std::ifstream in(data / JsonLinesAnalytics::kFileName);
    std::string line;
    // The world is still alive here, so the event must already have reached the file and not wait
    // in a buffer until shutdown.
    ASSERT_TRUE(std::getline(in, line)) << "nothing written to the data folder's analytics log";
    const auto event = nlohmann::json::parse(line);
    EXPECT_EQ(event["levels"][0], "LVL_0_0_Start");
    EXPECT_NEAR(event["time"].get<double>(), 3.0 / 60.0, 1e-6) << "stamped with the world's time";
}

TEST(PlatformServices, BrokenFilesAndOverridesDecideTheNetworksAndTheConnection) {
    struct Case {
        const char* what;
        const char* adsJson;  // null: no file
        AdOverrides ads;
        std::optional<ConnectionQuality> connection;
        bool logsError;
        bool primaryReachable;
        ConnectionQuality expected;
    };
    AdOverrides allDown;
    allDown.primary.reachable = false;
    allDown.mediation.reachable = false;
    AdOverrides primaryDown;
    primaryDown.primary.reachable = false;
    // The connection follows from the networks unless it is asked for: with both down it is None,
    // with one down it is still Good. A missing or broken ads.json is logged and leaves the
    // primary network reachable.
    const Case cases[] = {
        {"no ads.json", nullptr, {}, {}, true, true, ConnectionQuality::Good},
        {"broken ads.json", "{oops", {}, {}, true, true, ConnectionQuality::Good},
        {"both networks switched off", "{}", allDown, {}, false, false, ConnectionQuality::None},
        {"one network off", "{}", primaryDown, {}, false, false, ConnectionQuality::Good},
        {"a poor connection asked for", "{}", {}, ConnectionQuality::Poor, false, true, ConnectionQuality::Poor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder assets;
        if (c.adsJson) std::ofstream(assets / "ads.json") << c.adsJson;
        // Valid but empty, so that ads.json is the one file that varies between the cases.
        std::ofstream(assets / "remote_settings.json") << "{}";
        testing::TestWorld test;
        PlatformSetup setup;
        setup.assetsFolder = assets.path();
        setup.headless = true;
        setup.overrides.ads = c.ads;
        setup.overrides.connection = c.connection;
        testing::LogCapture log;
        RegisterPlatformServices(test.world(), setup);
        EXPECT_EQ(log.Contains("ads.json"), c.logsError) << log.Joined();
        EXPECT_EQ(Platform::Get().ads().settings().primary.reachable, c.primaryReachable);
        EXPECT_EQ(Platform::Get().connection().quality(), c.expected);
        EXPECT_NE(dynamic_cast<MemoryAnalytics*>(&Platform::Get().analytics()), nullptr)
            << "no data folder must keep analytics in memory";
    }
}

TEST(PlatformServices, ARewardedAdPlaysThroughTheFrameLoop) {
    testing::TestWorld test;
    Platform& platform = Platform::Get();
    AdSettings settings;
    settings.rewardedSeconds = 2;
    platform.ConfigureAds(settings, 3, AdTiming::GameTime);
    // Game code pauses the game while the ad runs; the ad still ends.
    test.world().time().timeScale = 0;
    int rewards = 0;
    platform.ads().Show(AdKind::Rewarded, {.onReward = [&] { ++rewards; }});
    // That is 170 frames, or 2.83 s. Load and ad together take 3 s, which is 180 frames, so the
    // reward is still due; the 15 frames after it reach 185 and pass the end.
    test.Step(60 + 110);  // 1 s load, just under 2 s of ad
    EXPECT_EQ(rewards, 0);
    test.Step(15);
    EXPECT_EQ(rewards, 1);
}

TEST(PlatformServices, ALowMemoryNoticeIsRaisedOnceAtTheNextFrame) {
    testing::TestWorld test;
    MemoryNotices& notices = Platform::Get().memoryNotices();
    int raised = 0;
    notices.lowMemory.Subscribe([&] { ++raised; });

    notices.RequestLowMemory();
    notices.RequestLowMemory();
    EXPECT_EQ(raised, 0) << "raised outside the frame loop";
    test.Step();
    EXPECT_EQ(raised, 1) << "two requests before a frame are one notice";
    test.Step(3);
    EXPECT_EQ(raised, 1);

    // Must come before the raise: the default action of SIGUSR1 ends the process.
    MemoryNotices::InstallSignalHandler();
    std::raise(SIGUSR1);
    // The handler has already run when raise returns, yet subscribers have heard nothing. They are
    // called from the next frame, outside the signal handler.
    EXPECT_EQ(raised, 1);
    test.Step();
    EXPECT_EQ(raised, 2) << "SIGUSR1 raised no notice";
    test.Step();
    EXPECT_EQ(raised, 2);

    int reclaimed = 0;
    Platform::Get().memoryNotices().reclaimRequested.Subscribe([&] { ++reclaimed; });
    // Unlike the low-memory notice, this calls its subscribers at once, with no frame in between.
    Platform::Get().memoryNotices().ReclaimMemory();
    EXPECT_EQ(reclaimed, 1);
}

}  // namespace
}  // namespace engine
