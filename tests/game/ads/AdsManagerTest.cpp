// The ads manager on the simulated mediation service: the device memory size, the start-up of
// the networks, rewarded ads and their fallbacks, interstitial and app-open pacing, banners and
// the medium rectangle, the scene button's adapter, and one manager per run.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "tests/game/services/ServicesTestSupport.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;
using engine::AdKind;
using engine::AdNetworkId;
using engine::AdPosition;
using Q = engine::ConnectionQuality;

// Configure puts this key into the settings unless a case asks for none, and without it the
// mediation network is expected to stay down.
const std::string kKey(86, 'k');

struct RamCase {
    int megabytes;
    float gigabytes;
    bool low;
};

// The size is megabytes / 1024, rounded up to a tenth: 2900 / 1024 = 2.83 gives 2.9, and 2049 /
// 1024 = 2.001 already gives 2.1. Low memory is judged on the rounded figure, so 2048 MB (2.0) is
// low and 2049 MB is not.
TEST(AdsManagerRamTest, MegabytesBecomeGigabytesWithOneDecimalRoundedUp) {
    const RamCase cases[] = {
        {2048, 2.0f, true}, {2900, 2.9f, false}, {3072, 3.0f, false}, {2049, 2.1f, false},
        {1000, 1.0f, true}, {1024, 1.0f, true},  {8192, 8.0f, false},
    };
    for (const RamCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.megabytes << " MB");
        // A fresh world for each case, because the first reading is cached in a module of the
        // world and would answer for all later cases.
        engine::testing::TestWorld tw;
        tw.world().Module<engine::Platform>().systemInfo() = engine::SystemInfo::Fixed(c.megabytes);
        EXPECT_FLOAT_EQ(AdsManager::Ram(), c.gigabytes);
        EXPECT_EQ(AdsManager::IsLowMemoryDevice(), c.low);
    }
}

TEST(AdsManagerRamTest, TheFirstReadingIsKeptForTheRun) {
    engine::testing::TestWorld tw;
    engine::Platform& platform = tw.world().Module<engine::Platform>();
    // -1 marks a size that has not been read yet; the first call to Ram() replaces it.
    EXPECT_FLOAT_EQ(tw.world().Module<RamCache>().RamSize, -1.0f);
    platform.systemInfo() = engine::SystemInfo::Fixed(2900);
    EXPECT_FLOAT_EQ(AdsManager::Ram(), 2.9f);
    platform.systemInfo() = engine::SystemInfo::Fixed(1024);
    EXPECT_FLOAT_EQ(AdsManager::Ram(), 2.9f) << "not read again";
    EXPECT_FLOAT_EQ(tw.world().Module<RamCache>().RamSize, 2.9f);
}

// A world with a manager on networks that fill, answer in game time and hold a valid key.
struct AdsRig {
    // The networks are configured before the manager exists, so it never meets a service without
    // settings. The manager belongs to the world, and ads only points at it.
    AdsRig() {
        Configure({});
        ads = tw.Create("Ads")->AddComponent<AdsManager>();
    }

    engine::Platform& platform() { return tw.world().Module<engine::Platform>(); }
    engine::AdService& service() { return platform().ads(); }
    // A cast to a reference throws std::bad_cast if another kind of presenter is in place, which
    // ends the test with a clear error instead of a null pointer.
    engine::HeadlessAdPresenter& screen() { return dynamic_cast<engine::HeadlessAdPresenter&>(service().presenter()); }
    engine::MemoryAnalytics& analytics() { return dynamic_cast<engine::MemoryAnalytics&>(platform().analytics()); }
    double Now() { return tw.world().time().realtime; }

    // Takes the settings by value so that the key can be added to the copy. With game time as the
    // clock, ads load and end only while the test steps the world. Calling it again replaces the
    // settings, including the fill rates that SetFill changed.
    void Configure(engine::AdSettings settings, bool validKey = true) {
        if (validKey) settings.sdkKey = kKey;
        platform().ConfigureAds(settings, 1, engine::AdTiming::GameTime);
    }
    // Changes the fill rate alone by writing back a copy of the network's current settings. An ad
    // that is already loaded stays ready; the rate decides about later loads.
    void SetFill(AdNetworkId network, float fill) {
        engine::AdNetworkSettings settings = service().settings().network(network);
        settings.fillRate = fill;
        service().SetNetwork(network, settings);
    }
    void SetFill(float fill) {
        for (AdNetworkId network : {AdNetworkId::Primary, AdNetworkId::Mediation}) SetFill(network, fill);
    }
    // Runs the start-up through to its end on a reachable network.
    void StartNetworks() {
        ads->Initialize_AdNetworks();
        // On a reachable network the primary one starts after about 1 s and the mediation one 4 s
        // later, so 7 s leave about 2 s for the first ads to load.
        tw.RunSeconds(7.0f);
    }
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
    // The whole history since the world began: a test that runs several cases on one rig has to
    // cut off the earlier toasts itself.
    Strings Toasts() {
        Strings out;
        for (const engine::Toast::Message& m : platform().toast().history()) out.push_back(m.text);
        return out;
    }
    std::vector<AdKind> Shown() {
        std::vector<AdKind> out;
        for (const auto& s : screen().shown()) out.push_back(s.kind);
        return out;
    }
    bool Showing(AdNetworkId network, AdKind kind) { return service().IsViewShowing(network, kind); }

    engine::testing::TestWorld tw;
    AdsManager* ads = nullptr;
    int rewards = 0;
    // Captures this, so a copied rig would go on counting in the original; the tests build each
    // rig in place.
    std::function<void()> reward = [this] { ++rewards; };
};

// The rig is a base class, so the tests reach its helpers directly, and each test starts with a
// new world, manager and reward count.
class AdsManagerTest : public ::testing::Test, public AdsRig {};

TEST_F(AdsManagerTest, AWatchedRewardedAdGrantsOnceWhenItEnds) {
    ads->ShowRewarded(reward, "Gameplay_Revive");
    // The start-up has not run, so the primary network has to load the ad first and then play it.
    // The reward must fall between 15 and 18 s; the last 20 s would reveal a second grant.
    tw.RunSeconds(15.0f);
    EXPECT_EQ(rewards, 0) << "loading and watching take a while";
    tw.RunSeconds(3.0f);
    EXPECT_EQ(rewards, 1);
    tw.RunSeconds(20.0f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Reported(), (Strings{"Extras: RewardExchange Reward_Requested (placement=Gameplay_Revive)",
                                   "Ads: rewarded Gameplay_Revive (network=primary)"}));
    EXPECT_EQ(Toasts(), Strings{});
}

TEST_F(AdsManagerTest, ARewardedAdClosedBeforeItsEndGrantsNothing) {
    // This presenter closes its ads after 3 s, before their end. It reads the platform clock, so
    // it follows the same game time as the loading.
    engine::HeadlessAdPresenter quitter([this] { return platform().Now(); }, 3.0f);
    service().SetPresenter(&quitter);
    ads->ShowRewarded(reward, "Idle_Cash");
    tw.RunSeconds(30.0f);
    // The service holds a pointer to the local presenter, so it is taken back before that goes out
    // of scope, and ahead of the ASSERT, which may leave the test early.
    service().SetPresenter(nullptr);
    ASSERT_EQ(quitter.shown().size(), 1u);
    EXPECT_EQ(quitter.shown()[0].watched, false);
    EXPECT_EQ(rewards, 0);
}

// --- start-up ---

TEST_F(AdsManagerTest, TheStartUpWaitsForTheNetworkInFifteenSecondStepsThenStartsEachServiceInTurn) {
    std::vector<double> primaryAt, mediationAt;
    // The start events are reached through the class and not through this manager, and the
    // handlers write to local vectors; hence the two tokens, which end the subscriptions further
    // down.
    const auto p = AdsManager::PrimaryInitialized.value().Subscribe([&] { primaryAt.push_back(Now()); });
    const auto m = AdsManager::MediationInitialized.value().Subscribe([&] { mediationAt.push_back(Now()); });
    platform().remoteSettings().StageRemote("NextInterstitialDelay", 12.0);
    // Both switches are set before the start-up, which hands them on to the networks as start
    // options.
    ads->PersonalizedAds = false;
    ads->TestAds = true;

    platform().connection().SetQuality(Q::None);
    ads->Initialize_AdNetworks();
    // The connection is tested at 0, 15, 30 and 45 s. At 40 s it has failed three times, and
    // nothing may have started.
    tw.RunSeconds(40.0f);
    EXPECT_TRUE(primaryAt.empty());
    platform().connection().SetQuality(Q::Good);
    // The connection is back at 40 s, but a start-up that watched for the change instead of
    // keeping its steps would fetch within these 4.9 s.
    tw.RunSeconds(4.9f);  // the next test is at 45 s
    EXPECT_NE(platform().remoteSettings().GetFloat("NextInterstitialDelay"), 12.0f) << "fetched before 45 s";
    tw.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(platform().remoteSettings().GetFloat("NextInterstitialDelay"), 12.0f) << "fetched once reachable";
    // Runs to about 52 s: past both starts, at 46 and 50 s, with time for the first ads to load.
    tw.RunSeconds(7.0f);

    ASSERT_EQ(primaryAt.size(), 1u);
    ASSERT_EQ(mediationAt.size(), 1u);
    EXPECT_NEAR(primaryAt[0], 46.0, 0.05) << "a second after the fetch";
    EXPECT_NEAR(mediationAt[0], 50.0, 0.05) << "four seconds after the primary network";
    // Each switch is checked on a different network, which shows that the options reach both.
    EXPECT_FALSE(service().startOptions(AdNetworkId::Primary).personalizedAds);
    EXPECT_TRUE(service().startOptions(AdNetworkId::Mediation).testAds);
    EXPECT_TRUE(service().IsReady(AdNetworkId::Primary, AdKind::AppOpen)) << "the networks fill up once started";
    EXPECT_TRUE(service().IsReady(AdNetworkId::Mediation, AdKind::Rewarded));
    EXPECT_FALSE(Showing(AdNetworkId::Mediation, AdKind::Banner)) << "no banner was asked for";

    ads->Initialize_AdNetworks();
    // A full start-up takes about 5 s here, so a repeated one would have announced itself within
    // these 20 s.
    tw.RunSeconds(20.0f);
    // Unsubscribed before the vectors that the handlers write to go out of scope.
    AdsManager::PrimaryInitialized.value().Unsubscribe(p);
    AdsManager::MediationInitialized.value().Unsubscribe(m);
    EXPECT_EQ(primaryAt.size(), 1u) << "a second call starts nothing";
    EXPECT_EQ(mediationAt.size(), 1u);
}

struct MediationStartCase {
    const char* name;
    int megabytes;
    bool onSmallDevices;  // remote ShowMediationOn2GB
    bool validKey;
    bool started;
};

// Above 2.0 GB the network starts by itself; from 1.0 to 2.0 GB it needs the remote permission,
// and below that nothing helps: 900 / 1024 = 0.88 rounds up to 0.9, which is under 1. A missing
// key stops it even at 4 GB.
TEST(AdsManagerStartUpTest, TheMediationNetworkStartsOnDevicesBigEnoughForItWithAValidKey) {
    const MediationStartCase cases[] = {
        {"over 2 GB", 2100, false, true, true},
        {"exactly 2 GB", 2048, false, true, false},
        {"2 GB allowed by the remote settings", 2048, true, true, true},
        {"1 GB allowed", 1024, true, true, true},
        {"900 MB allowed", 900, true, true, false},
        {"no valid key", 4096, false, false, false},
    };
    for (const MediationStartCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig;
        // Replaces the settings that the rig's constructor made with a valid key, before the
        // start-up uses them.
        rig.Configure({}, c.validKey);
        // Set before the start-up asks for the memory size, since the first reading is kept.
        rig.platform().systemInfo() = engine::SystemInfo::Fixed(c.megabytes);
        // Fetched during start-up, before the mediation network's turn.
        rig.platform().remoteSettings().StageRemote("ShowMediationOn2GB", c.onSmallDevices);
        rig.StartNetworks();
        // The primary network depends on none of these conditions; that it runs shows that the
        // start-up really got through.
        EXPECT_TRUE(rig.service().IsStarted(AdNetworkId::Primary));
        EXPECT_EQ(rig.ads->mediationStarted(), c.started);
    }
}

// --- routing and fallbacks ---

struct RouteCase {
    const char* name;
    Q quality;
    int megabytes;
    float primaryFill, mediationFill;
    bool started;  // the start-up has run
    // The network named in the analytics event, or null when no ad is expected and the request
    // ends in a toast.
    const char* served;
    // False leaves the start-up running but the mediation network out of reach, which is not the
    // same as a start-up that never ran.
    bool mediationUp = true;
};

// Each case after the first takes away one thing that the mediation network needs. The fallback
// goes one way only: primary steps in for mediation, but on a poor connection mediation does not
// step in for a primary network without fill.
TEST(AdsManagerRoutingTest, RewardedAdsComeFromTheMediationNetworkOnAGoodConnectionElseThePrimary) {
    const RouteCase cases[] = {
        {"good connection", Q::Good, 4096, 1, 1, true, "mediation"},
        {"poor connection", Q::Poor, 4096, 1, 1, true, "primary"},
        {"mediation not started on a small device", Q::Good, 2048, 1, 1, true, "primary"},
        {"before the start-up", Q::Good, 4096, 1, 1, false, "primary"},
        {"mediation without fill", Q::Good, 4096, 1, 0, true, "primary"},
        {"primary without fill, poor connection", Q::Poor, 4096, 0, 1, true, nullptr},
        {"mediation down at start-up", Q::Good, 4096, 1, 1, true, "primary", false},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig;
        rig.platform().systemInfo() = engine::SystemInfo::Fixed(c.megabytes);
        rig.SetFill(AdNetworkId::Primary, c.primaryFill);
        rig.SetFill(AdNetworkId::Mediation, c.mediationFill);
        // Copied after the fill rates are set, so that writing the settings back changes
        // reachability and keeps the fill.
        engine::AdNetworkSettings mediation = rig.service().settings().mediation;
        mediation.reachable = c.mediationUp;
        rig.service().SetNetwork(AdNetworkId::Mediation, mediation);
        if (c.started) rig.StartNetworks();
        // Set after the start-up, so that a poor connection affects the choice of network and not
        // whether both were started.
        rig.platform().connection().SetQuality(c.quality);
        rig.analytics().Clear();

        rig.ads->ShowRewarded(rig.reward, "Gameplay_Revive");
        // Covers the loading and the whole ad; a rewarded ad is over within 18 s even when it has
        // to be loaded first.
        rig.tw.RunSeconds(20.0f);
        if (c.served) {
            EXPECT_EQ(rig.rewards, 1);
            EXPECT_EQ(rig.Reported().back(), std::string("Ads: rewarded Gameplay_Revive (network=") + c.served + ")");
        } else {
            EXPECT_EQ(rig.rewards, 0);
            EXPECT_EQ(rig.Toasts(), Strings{kNoVideoToast}) << "the mediation network is not asked on a poor connection";
        }
    }
}

// With both networks started the ordinary interstitial goes to mediation, which makes the primary
// network in the second event the doing of the static call.
TEST_F(AdsManagerTest, TheStaticInterstitialAlwaysComesFromThePrimaryNetwork) {
    StartNetworks();
    ads->ShowInterstitial({}, "Idle_End");
    tw.RunSeconds(7.0f);
    // Makes the next interstitial due at once; the one just shown would otherwise hold it back.
    ads->ResetInterstitialTime();
    ads->ShowInterstitial_Static("Idle_Done");
    tw.RunSeconds(7.0f);
    EXPECT_EQ(Reported(), (Strings{"Ads: interstitial Idle_End (network=mediation)",
                                   "Ads: interstitial Idle_Done (network=primary)"}));
}

struct NoRewardedCase {
    const char* name;
    bool online;
    // Loaded on the primary network while it still fills, before the case cuts the fill to zero.
    bool interstitialReady;
    Strings events;
    Strings toasts;
    int rewards;
};

// The request is reported first in each case. Offline or with nothing ready it ends in NoAd and a
// toast, without a reward; with an interstitial ready that one is shown instead, its placement
// prefixed with Reward_, and the reward is granted without a toast.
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
        // Brings back the fill rates that the previous round set to zero; without it the
        // interstitial of the last case could not load.
        Configure({});
        if (c.interstitialReady) {
            service().Load(AdNetworkId::Primary, AdKind::Interstitial);
            tw.RunSeconds(1.5f);
            ASSERT_TRUE(service().IsReady(AdKind::Interstitial));
        }
        SetFill(0.0f);
        platform().connection().SetQuality(c.online ? Q::Good : Q::None);
        analytics().Clear();
        // The analytics can be cleared, but the toast history keeps growing, so this marks where
        // the current case begins.
        const std::size_t toastsBefore = platform().toast().history().size();
        rewards = 0;

        ads->ShowRewarded(reward, "Gameplay_Finish");
        tw.RunSeconds(20.0f);
        EXPECT_EQ(Reported(), c.events);
        const Strings toasts = Toasts();
        // Compares only the toasts added since the mark, so a toast of the first case cannot pass
        // for one of the second.
        EXPECT_EQ(Strings(toasts.begin() + static_cast<long>(toastsBefore), toasts.end()), c.toasts);
        EXPECT_EQ(rewards, c.rewards);
    }
}

// --- interstitial pacing ---

TEST_F(AdsManagerTest, InterstitialsAreSpacedAfterEveryInterstitialOrRewardedAttempt) {
    // 10 s lie between the waits used below: 8 s after the first request the next one is still too
    // early, and 18 s after it the way is clear.
    platform().remoteSettings().SetDefault("NextInterstitialDelay", 10.0);
    // The interstitial timer must be strictly passed, so a request at time 0 could be refused.
    tw.Step();  // game time past 0
    int closed = 0;
    auto onClosed = [&closed] { ++closed; };
    ads->ShowInterstitial(onClosed, "Idle_End");
    tw.RunSeconds(8.0f);  // load and show
    ASSERT_EQ(closed, 1) << "the callback runs once the ad has gone";
    EXPECT_FALSE(ads->ReadyForNextInterstitial());

    ads->ShowInterstitial(onClosed, "Idle_Done");
    // Long enough both for the spacing to run out and for a postponed ad to appear; closed staying
    // at 1 shows that the refused request was forgotten.
    tw.RunSeconds(10.0f);
    EXPECT_EQ(closed, 1) << "asked too soon after the last one: dropped, not put off";
    EXPECT_TRUE(ads->ReadyForNextInterstitial());

    ads->ShowRewarded(reward, "Gameplay_Revive");
    tw.Step();  // the connection check answers
    EXPECT_FALSE(ads->ReadyForNextInterstitial()) << "a rewarded attempt spaces interstitials too";
    // The rewarded ad has to be over and the spacing passed before the last interstitial is asked
    // for.
    tw.RunSeconds(20.0f);
    ads->ShowInterstitial(onClosed, "Idle_Done");
    tw.RunSeconds(8.0f);
    EXPECT_EQ(closed, 2);
    // The start-up never ran in this test, so the primary network serves the ad.
    EXPECT_EQ(Reported().back(), "Ads: interstitial Idle_Done (network=primary)");
}

TEST_F(AdsManagerTest, AnInterstitialIsRefusedExactlyAtItsTimerAndShownJustAfter) {
    // With an ad loaded, the timer is the only thing left that can refuse the request.
    service().Load(AdNetworkId::Primary, AdKind::Interstitial);
    tw.RunSeconds(1.5f);
    const float now = engine::Time::time();

    // Exactly the current time: the rule is later than the timer, not equal to it. No step may
    // come between reading the clock and these checks.
    ads->InterstitialTimer = now;
    EXPECT_FALSE(ads->ReadyForNextInterstitial());
    EXPECT_FALSE(ads->HasInterstitial());
    ads->ShowInterstitial({}, "Idle_End");
    tw.RunSeconds(7.0f);
    EXPECT_EQ(Shown(), std::vector<AdKind>{}) << "at the timer is not after it";
    EXPECT_EQ(ads->InterstitialTimer, now) << "a refused request moves nothing";

    // The clock has moved on by 7 s, so it is read again; one millisecond past the timer is
    // enough.
    ads->InterstitialTimer = engine::Time::time() - 0.001f;
    EXPECT_TRUE(ads->HasInterstitial());
    ads->ShowInterstitial({}, "Idle_End");
    tw.RunSeconds(7.0f);
    EXPECT_EQ(Shown(), std::vector<AdKind>{AdKind::Interstitial});

    // The 30 s count from the current time and are not added to the old timer value.
    ads->ExtendInterstitialTime();
    EXPECT_FLOAT_EQ(ads->InterstitialTimer, engine::Time::time() + 30.0f);
}

// The limit is 2, so the count runs 1, 2 and then, instead of reaching 3, back to 0. A counted
// interstitial moves the app-open timer to 5 s from now; the one that resets the count leaves the
// timer alone, so the app-open ad can come soon.
TEST_F(AdsManagerTest, EveryFewInterstitialsTheCountStartsOverInsteadOfPuttingOffTheAppOpenAd) {
    StartNetworks();  // the primary network refills after each ad
    platform().remoteSettings().SetDefault("AppOpenAfterXInterstitials", 2);
    struct Step {
        int count;
        bool appOpenPutOff;
    };
    const Step steps[] = {{1, true}, {2, true}, {0, false}, {1, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "to count " << s.count);
        ASSERT_TRUE(service().IsReady(AdNetworkId::Primary, AdKind::Interstitial));
        // A fixed value to recognise afterwards: still 3 means that the call did not touch the
        // timer.
        ads->AppOpenTimer = 3.0f;
        ads->ResetInterstitialTime();
        const float now = engine::Time::time();
        ads->ShowInterstitial_Static("Idle_End");
        // Count and timer change within the call itself, so both are checked before the world
        // steps on and while now is still the current time.
        EXPECT_EQ(ads->InterstitialCount, s.count);
        EXPECT_FLOAT_EQ(ads->AppOpenTimer, s.appOpenPutOff ? now + 5.0f : 3.0f);
        // Time for the ad to end and for the primary network to load the next one, which the
        // ASSERT at the top of the loop relies on.
        tw.RunSeconds(7.0f);
    }
    // Nothing ready, or not due: nothing counts.
    ads->ShowInterstitial_Static("Idle_End");
    EXPECT_EQ(ads->InterstitialCount, 1);
    // With no fill, nothing replaces the ready ads that the loop below uses up on both networks.
    SetFill(0.0f);
    for (AdNetworkId network : {AdNetworkId::Primary, AdNetworkId::Mediation}) {
        service().Show(network, AdKind::Interstitial, {});  // takes the ready one
        tw.RunSeconds(7.0f);
    }
    ASSERT_FALSE(service().IsReady(AdKind::Interstitial));
    // Makes the interstitial due, so the missing ad is the only reason left for the count to stay
    // at 1.
    ads->ResetInterstitialTime();
    ads->ShowInterstitial_Static("Idle_End");
    EXPECT_EQ(ads->InterstitialCount, 1);
}

TEST_F(AdsManagerTest, EveryFewRewardedAdsTheCountStartsOver) {
    StartNetworks();
    platform().remoteSettings().SetDefault("AppOpenAfterXRewarded", 1);
    // With a limit of 1 the second ad already sets the count back to 0, and the third begins again
    // at 1.
    const int counts[] = {1, 0, 1};
    for (int expected : counts) {
        ads->AppOpenTimer = 3.0f;
        const float now = engine::Time::time();
        ads->ShowRewarded(reward, "Idle_Cash");
        EXPECT_EQ(ads->RewardedCount, expected);
        // The round that resets the count leaves the app-open timer at 3; the others move it to 5
        // s after the request.
        EXPECT_FLOAT_EQ(ads->AppOpenTimer, expected == 0 ? 3.0f : now + 5.0f);
        tw.RunSeconds(20.0f);
    }
    // Starting the count over costs no reward: all three ads were watched and paid.
    EXPECT_EQ(rewards, 3);
}

// --- app-open ads ---

TEST_F(AdsManagerTest, AnAppOpenAdShowsOnReturnFromPauseOnlyOnceItsTimerHasPassed) {
    service().Load(AdNetworkId::Primary, AdKind::AppOpen);
    tw.RunSeconds(1.5f);
    // The clock stands at about 1.5 s and the timer at its first value of 3 s, so the return is
    // ignored even though an ad is loaded.
    ads->OnApplicationPause(false);
    tw.Step(2);
    EXPECT_EQ(Shown(), std::vector<AdKind>{}) << "none in the first 3 s";
    EXPECT_FLOAT_EQ(ads->AppOpenTimer, 3.0f);

    // Takes the clock just past 3 s, so from here on the timer no longer holds the ad back.
    tw.RunSeconds(1.6f);
    ads->OnApplicationPause(true);
    tw.Step();
    EXPECT_EQ(Shown(), std::vector<AdKind>{}) << "going into pause shows nothing";
    ads->OnApplicationPause(false);
    EXPECT_EQ(Shown(), std::vector<AdKind>{}) << "shown through the dispatcher, not at once";
    EXPECT_FLOAT_EQ(ads->AppOpenTimer, 3.0f);
    // The return only queues the ad; the next step runs the queue, and showing the ad is what
    // moves the timer.
    tw.Step();
    EXPECT_EQ(Shown(), std::vector<AdKind>{AdKind::AppOpen});
    EXPECT_FLOAT_EQ(ads->AppOpenTimer, engine::Time::time() + 5.0f);

    // Nothing loaded: the return asks for the next one and shows nothing late.
    tw.RunSeconds(6.0f);
    ASSERT_FALSE(service().IsReady(AdNetworkId::Primary, AdKind::AppOpen));
    ads->ShowAppOpen();
    tw.Step();
    EXPECT_TRUE(service().IsLoading(AdNetworkId::Primary, AdKind::AppOpen));
    // By now the requested ad has loaded. The count stays at 1 because a request that found
    // nothing is not made good later.
    tw.RunSeconds(3.0f);
    EXPECT_EQ(Shown().size(), 1u);

    // An ad is ready this time, so the refusal comes from the timer alone, which again has to be
    // strictly passed.
    ads->AppOpenTimer = engine::Time::time();
    ads->ShowAppOpen();
    tw.Step();
    EXPECT_EQ(Shown().size(), 1u) << "at the timer is not after it";
}

TEST_F(AdsManagerTest, AutoShowPutsAnAppOpenAdUpAsSoonAsItLoads) {
    service().Load(AdNetworkId::Primary, AdKind::AppOpen);
    tw.RunSeconds(1.5f);
    EXPECT_EQ(Shown(), std::vector<AdKind>{}) << "off by default";
    // Asked of the service directly, past the manager and its timer, to use up the loaded ad so
    // that the next load brings a new one.
    service().Show(AdNetworkId::Primary, AdKind::AppOpen, {});
    tw.RunSeconds(6.0f);

    ads->SetAppOpenAutoShow(true);
    service().Load(AdNetworkId::Primary, AdKind::AppOpen);
    tw.RunSeconds(1.5f);
    // The first entry is the ad shown by hand, the second the one that went up by itself when its
    // load finished.
    EXPECT_EQ(Shown(), (std::vector<AdKind>{AdKind::AppOpen, AdKind::AppOpen}));
}

// --- banners and the medium rectangle ---

TEST_F(AdsManagerTest, TheMediationBannerTakesThePrimaryOnesPlaceOnceLoadedAndGivesItBackWhenItFails) {
    // The mediation network has not started yet, so the primary banner is the only one that can
    // come.
    ads->ShowBanner();
    tw.RunSeconds(1.5f);
    EXPECT_TRUE(Showing(AdNetworkId::Primary, AdKind::Banner));

    StartNetworks();  // its banner loads when the mediation network starts
    EXPECT_TRUE(Showing(AdNetworkId::Mediation, AdKind::Banner));
    EXPECT_FALSE(Showing(AdNetworkId::Primary, AdKind::Banner));

    SetFill(AdNetworkId::Mediation, 0.0f);
    // The refresh asks for a new ad while the network has none. That failure takes the mediation
    // banner down and puts the primary one back.
    service().RefreshView(AdNetworkId::Mediation, AdKind::Banner);
    tw.RunSeconds(1.5f);
    EXPECT_FALSE(Showing(AdNetworkId::Mediation, AdKind::Banner));
    EXPECT_TRUE(Showing(AdNetworkId::Primary, AdKind::Banner));

    SetFill(AdNetworkId::Mediation, 1.0f);
    service().Load(AdNetworkId::Mediation, AdKind::Banner);
    tw.RunSeconds(1.5f);
    ads->HideBanner();
    EXPECT_FALSE(Showing(AdNetworkId::Primary, AdKind::Banner));
    // No wait is needed: hiding keeps the loaded banners, so the mediation one is back within the
    // call.
    ads->ShowBanner();
    EXPECT_TRUE(Showing(AdNetworkId::Mediation, AdKind::Banner)) << "a loaded mediation banner comes first";

    ads->HideBanner();
    SetFill(AdNetworkId::Mediation, 0.0f);
    // The same failure as before, but with the banner hidden: the fallback must respect that and
    // leave the primary one down as well.
    service().RefreshView(AdNetworkId::Mediation, AdKind::Banner);
    tw.RunSeconds(1.5f);
    EXPECT_FALSE(Showing(AdNetworkId::Primary, AdKind::Banner)) << "a hidden banner's failure brings nothing up";
    EXPECT_FALSE(Showing(AdNetworkId::Mediation, AdKind::Banner));
}

// Hiding all notes which views were up, and resuming brings back exactly those. A view hidden on
// its own beforehand is not noted.
TEST_F(AdsManagerTest, HideAllBannersTakesEverythingDownAndResumeBringsBackOnlyWhatWasUp) {
    ads->ShowBanner();
    ads->ShowMREC();
    tw.RunSeconds(1.5f);
    ASSERT_TRUE(Showing(AdNetworkId::Primary, AdKind::Banner));
    ASSERT_TRUE(Showing(AdNetworkId::Primary, AdKind::MediumRectangle));

    ads->HideAllBanners();
    EXPECT_FALSE(Showing(AdNetworkId::Primary, AdKind::Banner));
    EXPECT_FALSE(Showing(AdNetworkId::Primary, AdKind::MediumRectangle));
    ads->ResumeAllBanners();
    EXPECT_TRUE(Showing(AdNetworkId::Primary, AdKind::Banner));
    EXPECT_TRUE(Showing(AdNetworkId::Primary, AdKind::MediumRectangle));
    // The start-up has not run, so there was no mediation banner to bring back.
    EXPECT_FALSE(Showing(AdNetworkId::Mediation, AdKind::Banner));

    ads->HideMREC();
    ads->HideAllBanners();
    ads->ResumeAllBanners();
    EXPECT_TRUE(Showing(AdNetworkId::Primary, AdKind::Banner));
    EXPECT_FALSE(Showing(AdNetworkId::Primary, AdKind::MediumRectangle)) << "it was not up";
    // The earlier resume has used up what the hide noted, so neither this call nor the one after
    // HideBanner has anything to restore.
    ads->ResumeAllBanners();
    ads->HideBanner();
    ads->ResumeAllBanners();
    EXPECT_FALSE(Showing(AdNetworkId::Primary, AdKind::Banner)) << "a resume without a hide brings nothing back";
}

// Moving to a new place destroys the loaded rectangle, and it stays away until ShowMREC asks for
// it and a new one has loaded. Repeating the current position must not cost a loaded ad.
TEST_F(AdsManagerTest, ANewPositionRemakesTheMediumRectangleAndTheSameOneKeepsIt) {
    ads->ShowMREC();
    tw.RunSeconds(1.5f);
    EXPECT_EQ(service().ViewPosition(AdNetworkId::Primary, AdKind::MediumRectangle), AdPosition::BottomLeft);

    ads->RepositionMREC(AdPosition::BottomLeft);
    EXPECT_TRUE(Showing(AdNetworkId::Primary, AdKind::MediumRectangle));
    ads->RepositionMREC(AdPosition::TopCenter);
    EXPECT_FALSE(Showing(AdNetworkId::Primary, AdKind::MediumRectangle));
    EXPECT_FALSE(service().IsReady(AdNetworkId::Primary, AdKind::MediumRectangle)) << "thrown away";
    ads->ShowMREC();
    tw.RunSeconds(1.5f);
    EXPECT_TRUE(Showing(AdNetworkId::Primary, AdKind::MediumRectangle));
    EXPECT_EQ(service().ViewPosition(AdNetworkId::Primary, AdKind::MediumRectangle), AdPosition::TopCenter);

    ads->DestroyMREC();
    EXPECT_FALSE(Showing(AdNetworkId::Primary, AdKind::MediumRectangle));
    ads->ShowBanner();
    tw.RunSeconds(1.5f);
    ads->DestroyBanner();
    EXPECT_FALSE(Showing(AdNetworkId::Primary, AdKind::Banner));
    // Destroying also drops the loaded ad, unlike hiding, so a later ShowBanner would have to load
    // again.
    EXPECT_FALSE(service().IsReady(AdNetworkId::Primary, AdKind::Banner));
}

TEST_F(AdsManagerTest, AnInterstitialWithoutAnAdToastsOnlyWhenSomeoneWaitsForIt) {
    SetFill(0.0f);
    // Moves the clock off 0, since the timer has to be strictly passed for a request to get as far
    // as looking for an ad.
    tw.Step();
    ads->ShowInterstitial({}, "Gamplay_Restart");
    tw.RunSeconds(5.0f);
    EXPECT_EQ(Toasts(), Strings{}) << "nobody waits: no toast";

    // Makes the second request due whatever the first one did to the timer; otherwise a refusal
    // for pacing could look like a missing toast.
    ads->InterstitialTimer = 0.0f;
    int closed = 0;
    ads->ShowInterstitial([&closed] { ++closed; }, "Idle_End");
    tw.RunSeconds(5.0f);
    EXPECT_EQ(Toasts(), Strings{kNoVideoToast});
    // The callback belongs to an ad that has closed; without an ad the caller learns of it only
    // through the toast.
    EXPECT_EQ(closed, 0);
}

// --- the rest ---

TEST_F(AdsManagerTest, TheButtonAdapterInvokesItsEventOnceTheRewardIsEarned) {
    // The adapter sits on its own object, as a button in a scene would, and has to find the
    // manager without being given it.
    auto* adapter = tw.Create("Revive Button")->AddComponent<RewardedAdAdapter>();
    adapter->PlacementName = "Menu_Booster";
    int completed = 0;
    adapter->OnRewardComplete.AddListener([&completed] { ++completed; });

    adapter->CallRewardedAd();
    tw.RunSeconds(20.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Reported().front(), "Extras: RewardExchange Reward_Requested (placement=Menu_Booster)");

    adapter->CallRewardedAd();
    // Removed between the request and the reward, so the reward arrives for an adapter that no
    // longer exists and must not reach its event.
    engine::DestroyImmediate(&adapter->gameObject());
    tw.RunSeconds(20.0f);
    EXPECT_EQ(completed, 1) << "a button gone with its scene gets nothing, and nothing breaks";
}

TEST_F(AdsManagerTest, TheRateUsLinkIsTheStorePageWithTheApplicationAsItsId) {
    EXPECT_EQ(ads->RateUsLink(), "https://play.google.com/store/apps/details?id=com.example.motherrunner");
    ads->ApplicationIdentifier = "a b&c=d";
    // The identifier is percent-encoded: the space becomes %20, & becomes %26 and = becomes %3D.
    // Left as they are, & would end the id and begin another parameter.
    EXPECT_EQ(ads->RateUsLink(), "https://play.google.com/store/apps/details?id=a%20b%26c%3Dd");
}

TEST_F(AdsManagerTest, OneManagerServesTheRunAndALaterCopyGivesWay) {
    EXPECT_EQ(AdsManager::Instance(), ads);
    LoadEmptyScene(tw);
    // An ASSERT because the rest of the test, like the rig, goes on using this pointer.
    ASSERT_EQ(AdsManager::Instance(), ads) << "it survives the scene load";
    tw.Create("Copy")->AddComponent<AdsManager>();
    // One step gives the copy time to notice the manager already in place and to remove itself
    // together with its object.
    tw.Step();
    EXPECT_EQ(AdsManager::Instance(), ads);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
}

}  // namespace
}  // namespace game::testing
