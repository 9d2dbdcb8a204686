// The ads manager on the simulated mediation service: the device memory size, rewarded ads and
// their fallbacks, interstitial spacing, the banner, and one manager per run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;
using engine::AdKind;
using engine::AdNetworkId;

struct RamCase {
    int megabytes;
    float gigabytes;
    bool low;
};

TEST(AdsManagerRamTest, MegabytesBecomeGigabytesWithOneDecimalRoundedUp) {
    const RamCase cases[] = {
        {2048, 2.0f, true}, {2900, 2.9f, false}, {3072, 3.0f, false}, {2049, 2.1f, false},
        {1000, 1.0f, true}, {1024, 1.0f, true},  {8192, 8.0f, false},
    };
    for (const RamCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.megabytes << " MB");
        engine::testing::TestWorld tw;
        tw.world().Module<engine::Platform>().systemInfo() = engine::SystemInfo::Fixed(c.megabytes);
        EXPECT_FLOAT_EQ(AdsManager::Ram(), c.gigabytes);
        EXPECT_EQ(AdsManager::IsLowMemoryDevice(), c.low);
    }
}

TEST(AdsManagerRamTest, TheFirstReadingIsKeptForTheRun) {
    engine::testing::TestWorld tw;
    engine::Platform& platform = tw.world().Module<engine::Platform>();
    EXPECT_FLOAT_EQ(tw.world().Module<RamCache>().RamSize, -1.0f);
    platform.systemInfo() = engine::SystemInfo::Fixed(2900);
    EXPECT_FLOAT_EQ(AdsManager::Ram(), 2.9f);
    platform.systemInfo() = engine::SystemInfo::Fixed(1024);
    EXPECT_FLOAT_EQ(AdsManager::Ram(), 2.9f) << "not read again";
    EXPECT_FLOAT_EQ(tw.world().Module<RamCache>().RamSize, 2.9f);
}

class AdsManagerTest : public ::testing::Test {
protected:
    AdsManagerTest() { ads = tw.Create("Ads")->AddComponent<AdsManager>(); }

    engine::Platform& platform() { return tw.world().Module<engine::Platform>(); }
    engine::AdService& service() { return platform().ads(); }
    engine::MemoryAnalytics& analytics() { return dynamic_cast<engine::MemoryAnalytics&>(platform().analytics()); }
    // Custom events as "kind: pieces (params)".
    Strings Reported() {
        Strings out;
        for (const engine::CustomEvent& e : analytics().customs()) {
            std::string line = e.name + ":";
            for (const std::string& piece : e.pieces) line += " " + piece;
            for (const auto& [key, value] : e.params) line += " (" + key + "=" + value + ")";
            out.push_back(line);
        }
        return out;
    }
    Strings Toasts() {
        Strings out;
        for (const engine::Toast::Message& m : platform().toast().history()) out.push_back(m.text);
        return out;
    }
    void SetFill(float fill) {
        for (AdNetworkId network : {AdNetworkId::Primary, AdNetworkId::Mediation}) {
            engine::AdNetworkSettings settings = service().settings().network(network);
            settings.fillRate = fill;
            service().SetNetwork(network, settings);
        }
    }
    // Loads an interstitial on the primary network and waits for it.
    void PreloadInterstitial() {
        service().Load(AdNetworkId::Primary, AdKind::Interstitial);
        tw.RunSeconds(1.5f);
        ASSERT_TRUE(service().IsReady(AdKind::Interstitial));
    }

    // Declared before the world: the ad service may still hold it while the world ends.
    std::unique_ptr<engine::HeadlessAdPresenter> presenter;
    engine::testing::TestWorld tw;
    AdsManager* ads = nullptr;
    int rewards = 0;
    std::function<void()> reward = [this] { ++rewards; };
};

TEST_F(AdsManagerTest, AWatchedRewardedAdGrantsOnceWhenItEnds) {
    ads->ShowRewarded(reward, "Gameplay_Revive");
    tw.RunSeconds(15.0f);
    EXPECT_EQ(rewards, 0) << "loading and watching take a while";
    tw.RunSeconds(3.0f);
    EXPECT_EQ(rewards, 1);
    tw.RunSeconds(20.0f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Reported(), (Strings{"Extras: RewardExchange Reward_Requested (placement=Gameplay_Revive)",
                                   "Ads: rewarded Gameplay_Revive (network=mediation)"}));
    EXPECT_EQ(Toasts(), Strings{});
}

TEST_F(AdsManagerTest, ARewardedAdClosedBeforeItsEndGrantsNothing) {
    presenter = std::make_unique<engine::HeadlessAdPresenter>([this] { return platform().Now(); }, 3.0f);
    service().SetPresenter(presenter.get());
    ads->ShowRewarded(reward, "Idle_Cash");
    tw.RunSeconds(30.0f);
    ASSERT_EQ(presenter->shown().size(), 1u);
    EXPECT_EQ(presenter->shown()[0].watched, false);
    EXPECT_EQ(rewards, 0);
}

struct NoRewardedCase {
    const char* name;
    bool online;
    bool interstitialReady;
    Strings events;
    Strings toasts;
    int rewards;
};

TEST_F(AdsManagerTest, WithoutARewardedAdTheRequestEndsInAToastOrAnInterstitialThatGrants) {
    const NoRewardedCase cases[] = {
        {"offline",
         false,
         false,
         {"Extras: RewardExchange Reward_Requested (placement=Gameplay_Finish)",
          "Extras: RewardExchange NoAd (placement=Gameplay_Finish)"},
         {kNoInternetToast},
         0},
        {"no fill and nothing ready",
         true,
         false,
         {"Extras: RewardExchange Reward_Requested (placement=Gameplay_Finish)",
          "Extras: RewardExchange NoAd (placement=Gameplay_Finish)"},
         {kNoVideoToast},
         0},
        {"no fill but an interstitial ready",
         true,
         true,
         {"Extras: RewardExchange Reward_Requested (placement=Gameplay_Finish)",
          "Extras: RewardExchange Reward_on_Inter (placement=Gameplay_Finish)",
          "Ads: interstitial Reward_Gameplay_Finish (network=primary)"},
         {},
         1},
    };
    for (const NoRewardedCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform().ConfigureAds({}, 1, engine::AdTiming::GameTime);
        if (c.interstitialReady) PreloadInterstitial();
        SetFill(0.0f);
        platform().connection().SetQuality(c.online ? engine::ConnectionQuality::Good : engine::ConnectionQuality::None);
        analytics().Clear();
        const std::size_t toastsBefore = platform().toast().history().size();
        rewards = 0;

        ads->ShowRewarded(reward, "Gameplay_Finish");
        tw.RunSeconds(20.0f);
        EXPECT_EQ(Reported(), c.events);
        const Strings toasts = Toasts();
        EXPECT_EQ(Strings(toasts.begin() + static_cast<long>(toastsBefore), toasts.end()), c.toasts);
        EXPECT_EQ(rewards, c.rewards);
    }
}

struct NetworkCase {
    const char* name;
    engine::ConnectionQuality quality;
    int megabytes;
    bool mediationOnSmallDevices;
    bool mediationReachable;
    const char* served;
};

TEST_F(AdsManagerTest, TheMediationNetworkServesOnAGoodConnectionAndABigEnoughDevice) {
    using Q = engine::ConnectionQuality;
    const NetworkCase cases[] = {
        {"good connection", Q::Good, 4096, false, true, "mediation"},
        {"poor connection", Q::Poor, 4096, false, true, "primary"},
        {"small device", Q::Good, 2048, false, true, "primary"},
        {"small device allowed by the remote settings", Q::Good, 2048, true, true, "mediation"},
        {"below 1 GB even then", Q::Good, 900, true, true, "primary"},
        {"mediation down", Q::Good, 4096, false, false, "primary"},
    };
    for (const NetworkCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AdSettings settings;
        settings.mediation.reachable = c.mediationReachable;
        platform().ConfigureAds(settings, 1, engine::AdTiming::GameTime);
        platform().connection().SetQuality(c.quality);
        platform().systemInfo() = engine::SystemInfo::Fixed(c.megabytes);
        tw.world().Module<RamCache>().RamSize = -1.0f;
        platform().remoteSettings().SetDefault("ShowMediationOn2GB", c.mediationOnSmallDevices);
        analytics().Clear();
        rewards = 0;

        ads->ShowRewarded(reward, "Gameplay_Revive");
        tw.RunSeconds(20.0f);
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(Reported().back(), std::string("Ads: rewarded Gameplay_Revive (network=") + c.served + ")");
    }
}

TEST_F(AdsManagerTest, InterstitialsAreSpacedAfterEveryInterstitialOrRewardedAttempt) {
    platform().remoteSettings().SetDefault("NextInterstitialDelay", 10.0);
    tw.Step();  // game time past 0
    int closed = 0;
    auto onClosed = [&closed] { ++closed; };
    ads->ShowInterstitial(onClosed, "Idle_End");
    tw.RunSeconds(8.0f);  // load and show
    ASSERT_EQ(closed, 1) << "the callback runs once the ad has gone";
    EXPECT_FALSE(ads->ReadyForNextInterstitial());

    ads->ShowInterstitial(onClosed, "Idle_Done");
    tw.RunSeconds(10.0f);
    EXPECT_EQ(closed, 1) << "asked too soon after the last one: dropped, not put off";
    EXPECT_TRUE(ads->ReadyForNextInterstitial());

    ads->ShowRewarded(reward, "Gameplay_Revive");
    tw.Step();  // the connection check answers
    EXPECT_FALSE(ads->ReadyForNextInterstitial()) << "a rewarded attempt spaces interstitials too";
    tw.RunSeconds(20.0f);
    ads->ShowInterstitial(onClosed, "Idle_Done");
    tw.RunSeconds(8.0f);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(Reported().back(), "Ads: interstitial Idle_Done (network=mediation)");
}

TEST_F(AdsManagerTest, AnInterstitialWithoutAnAdToastsOnlyWhenSomeoneWaitsForIt) {
    SetFill(0.0f);
    tw.Step();
    ads->ShowInterstitial({}, "Gamplay_Restart");
    tw.RunSeconds(5.0f);
    EXPECT_EQ(Toasts(), Strings{}) << "nobody waits: no toast";

    ads->InterstitialTimer = 0.0f;
    int closed = 0;
    ads->ShowInterstitial([&closed] { ++closed; }, "Idle_End");
    tw.RunSeconds(5.0f);
    EXPECT_EQ(Toasts(), Strings{kNoVideoToast});
    EXPECT_EQ(closed, 0);
}

TEST_F(AdsManagerTest, TheBannerComesFromTheMediationNetworkOnceItsBannerHasLoaded) {
    ads->ShowBanner();
    tw.RunSeconds(1.5f);
    EXPECT_TRUE(service().IsBannerShowing(AdNetworkId::Primary));
    EXPECT_FALSE(service().IsBannerShowing(AdNetworkId::Mediation));

    ads->HideBanner();
    EXPECT_FALSE(service().IsBannerShowing(AdNetworkId::Primary));
    service().Load(AdNetworkId::Mediation, AdKind::Banner);
    tw.RunSeconds(1.5f);
    ads->ShowBanner();
    EXPECT_TRUE(service().IsBannerShowing(AdNetworkId::Mediation));
    EXPECT_FALSE(service().IsBannerShowing(AdNetworkId::Primary));
    ads->HideBanner();
    EXPECT_FALSE(service().IsBannerShowing(AdNetworkId::Mediation));
}

TEST_F(AdsManagerTest, OneManagerServesTheRunAndALaterCopyGivesWay) {
    EXPECT_EQ(AdsManager::Instance(), ads);
    LoadEmptyScene(tw);
    ASSERT_EQ(AdsManager::Instance(), ads) << "it survives the scene load";
    tw.Create("Copy")->AddComponent<AdsManager>();
    tw.Step();
    EXPECT_EQ(AdsManager::Instance(), ads);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
}

}  // namespace
}  // namespace game::testing
