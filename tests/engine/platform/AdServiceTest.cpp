// The simulated ad service: rewards only for ads watched to the end, failures when networks are
// down or empty, the fall-back to the mediation network, and answers that arrive only through
// the dispatcher, at a frame fixed by the seed and the latency.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AdService.h"
#include "engine/platform/Connection.h"
#include "engine/platform/Dispatcher.h"

namespace engine {
namespace {

// Steps an AdService through simulated frames and checks which answers reach its callers, and
// when. Networks and the network constants describe how the two ad networks behave, Make builds
// the service over the fixture's dispatcher and connection, and Frame moves the clock, updates the
// service and drains the dispatcher, which is where callbacks run. Outcome records what a single
// Show led to. The tests ask first, run frames next and look last, so an expectation placed before
// the frames checks that nothing was answered early. Make has to come before any use of ads, which
// is null until then.
constexpr float kFrame = 1.0f / 60.0f;

// Gives interstitials 2 s and rewarded ads 3 s, the lengths behind the waits in the tests below.
// Every other setting keeps its AdSettings default.
AdSettings Networks(AdNetworkSettings primary, AdNetworkSettings mediation) {
    AdSettings s;
    s.primary = primary;
    s.mediation = mediation;
    s.interstitialSeconds = 2;
    s.rewardedSeconds = 3;
    return s;
}

// The values are reachable, fill rate and load latency in seconds. kDown differs from kGood only
// in being unreachable and kEmpty only in never filling; a load from either still takes the 0.5 s
// before it fails.
const AdNetworkSettings kGood{true, 1.0f, 0.5f};
const AdNetworkSettings kDown{false, 1.0f, 0.5f};
const AdNetworkSettings kEmpty{true, 0.0f, 0.5f};

// What one Show led to.
struct Outcome {
    int rewards = 0;
    // Empty means the ad never reported closing, which the tests must tell apart from false,
    // closed before its end.
    std::optional<bool> closed;  // watched
    std::optional<AdFailure> failed;
    std::vector<std::string> order;

    // The callbacks keep a pointer to this Outcome, so it must stay alive and in place until the
    // service has answered or is gone.
    AdShowCallbacks Callbacks() {
        return {[this] { ++rewards, order.push_back("reward"); },
                [this](bool watched) { closed = watched, order.push_back("closed"); },
                [this](AdFailure f) { failed = f, order.push_back("failed"); }};
    }
};

// A main loop in miniature, on a game-time clock that advances one frame per Frame().
class AdServiceTest : public ::testing::Test {
protected:
    void Make(AdSettings settings, std::uint64_t seed = 7, AdTiming timing = AdTiming::GameTime) {
        // Destroys the old service before the new one is built; the assignment alone would
        // construct the new one first and leave both on the same dispatcher for a moment. The
        // clock is not reset, so a second Make in one test starts at a later time.
        ads.reset();
        ads = std::make_unique<AdService>(settings, dispatcher, connection, [this] { return now; }, seed, timing);
    }
    void Frame() {
        // The clock moves first so that Update sees the new time, and the drain comes last so that
        // answers due in this frame are delivered within it.
        now += kFrame;
        ads->Update();
        dispatcher.Drain();
    }
    void RunSeconds(double seconds) {
        // The small margin keeps rounding in the summed clock from adding a frame: 0.5 s is 30
        // frames, and a sum that fell a hair short of 0.5 would otherwise run a 31st.
        const double end = now + seconds - 1e-9;
        while (now < end) Frame();
    }

    double now = 0;
    // Members are destroyed in reverse order, so ads goes before the connection and dispatcher it
    // was built with, and the connection before its dispatcher.
    Dispatcher dispatcher;
    Connection connection{dispatcher};
    std::unique_ptr<AdService> ads;
};

TEST_F(AdServiceTest, ARewardedAdGrantsOnlyOnceWatchedToTheEnd) {
    Make(Networks(kGood, kGood));
    Outcome outcome;
    // Nothing was loaded beforehand, so this Show has to load the ad itself and is busy from the
    // call on, not just while the ad is on screen.
    ads->Show(AdKind::Rewarded, outcome.Callbacks());
    EXPECT_TRUE(ads->busy());

    RunSeconds(0.5);  // the load
    // The cast reaches showing() and shown(), which the test needs from the presenter the service
    // uses when none was set.
    auto* presenter = dynamic_cast<HeadlessAdPresenter*>(&ads->presenter());
    ASSERT_NE(presenter, nullptr);
    ASSERT_TRUE(presenter->showing()) << "the loaded ad was not put on screen";
    EXPECT_EQ(presenter->shown().back().kind, AdKind::Rewarded);
    EXPECT_FLOAT_EQ(presenter->shown().back().seconds, 3.0f);

    // The ad came up at about 0.5 s and lasts 3 s, so it ends near 3.5 s. This wait stops at 3.4
    // s, just before the end, and the next one at 3.6 s, just after it.
    RunSeconds(2.9);
    EXPECT_EQ(outcome.rewards, 0) << "rewarded before the ad ended";
    EXPECT_FALSE(outcome.closed);
    RunSeconds(0.2);
    EXPECT_EQ(outcome.rewards, 1);
    // The reward must come before the close, so a caller that acts on closing already has it.
    EXPECT_THAT(outcome.order, ::testing::ElementsAre("reward", "closed"));
    EXPECT_EQ(outcome.closed, true);
    EXPECT_FALSE(ads->busy());
    EXPECT_FALSE(ads->IsReady(AdKind::Rewarded)) << "a shown ad stayed ready to be shown again";
}

TEST_F(AdServiceTest, NoRewardWhenNothingCanBeShownOrTheAdIsClosedEarly) {
    struct Case {
        const char* what;
        AdSettings settings;
        ConnectionQuality connection;
        // An engaged 0 closes the ad at once, while an empty value leaves the service's own
        // presenter in use.
        std::optional<float> closeAfter;
        std::optional<AdFailure> failure;  // else closed, not watched
    };
    // With both networks failing, the answer carries the reason of the last one asked: a primary
    // that is down followed by an empty mediation gives NoFill, not Unreachable.
    const Case cases[] = {
        {"both networks unreachable", Networks(kDown, kDown), ConnectionQuality::Good, {}, AdFailure::Unreachable},
        {"no connection", Networks(kGood, kGood), ConnectionQuality::None, {}, AdFailure::Unreachable},
        {"neither network fills", Networks(kEmpty, kEmpty), ConnectionQuality::Good, {}, AdFailure::NoFill},
        {"primary down, mediation empty", Networks(kDown, kEmpty), ConnectionQuality::Good, {}, AdFailure::NoFill},
        {"closed after one second", Networks(kGood, kGood), ConnectionQuality::Good, 1.0f, {}},
        {"closed at once", Networks(kGood, kGood), ConnectionQuality::Good, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.SetQuality(c.connection);
        Make(c.settings);
        std::optional<HeadlessAdPresenter> closer;
        if (c.closeAfter) ads->SetPresenter(&closer.emplace([this] { return now; }, *c.closeAfter));
        Outcome outcome;
        ads->Show(AdKind::Rewarded, outcome.Callbacks());
        // Long enough for the slowest path, two latencies of 0.5 s one after the other or a load
        // followed by a 3 s ad.
        RunSeconds(10);
        EXPECT_EQ(outcome.rewards, 0);
        if (c.failure) {
            EXPECT_EQ(outcome.failed, c.failure);
            EXPECT_FALSE(outcome.closed) << "a failed ad also reported closing";
        } else {
            EXPECT_EQ(outcome.closed, false);
            EXPECT_FALSE(outcome.failed);
        }
        EXPECT_FALSE(ads->busy()) << "the service stayed busy after the outcome";
        // The closer lives on this iteration's stack while the service lasts until the next Make,
        // so the service must let go of it here.
        ads->SetPresenter(nullptr);
    }
    connection.SetQuality(ConnectionQuality::Good);
}

TEST_F(AdServiceTest, APrimaryThatFailsFallsBackToTheMediationNetwork) {
    struct Case {
        const char* what;
        AdNetworkSettings primary;
    };
    for (const Case& c : {Case{"primary unreachable", kDown}, Case{"primary without fill", kEmpty}}) {
        SCOPED_TRACE(c.what);
        // The primary's failure takes its full 0.5 s and only then is the mediation asked, which
        // takes 0.25 s more. The answer is therefore due at 0.75 s, between the two waits below.
        Make(Networks(c.primary, {true, 1.0f, 0.25f}));
        std::optional<AdLoadResult> loaded;
        ads->Load(AdKind::Interstitial, [&](const AdLoadResult& r) { loaded = r; });
        RunSeconds(0.5);
        EXPECT_FALSE(loaded) << "answered before the primary's latency and then the mediation's had passed";
        RunSeconds(0.25);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->loaded);
        EXPECT_EQ(loaded->network, AdNetworkId::Mediation);
        EXPECT_TRUE(ads->IsReady(AdNetworkId::Mediation, AdKind::Interstitial));
        EXPECT_FALSE(ads->IsReady(AdNetworkId::Primary, AdKind::Interstitial));

        Outcome outcome;
        // Uses the ad loaded above, so there is no latency to add and 2.1 s outlasts the 2 s
        // interstitial.
        ads->Show(AdKind::Interstitial, outcome.Callbacks());
        RunSeconds(2.1);
        EXPECT_EQ(outcome.closed, true);
        EXPECT_EQ(outcome.rewards, 0) << "an interstitial paid a reward";
        EXPECT_FALSE(ads->IsReady(AdKind::Interstitial));
    }
}

TEST_F(AdServiceTest, AReadyPrimaryIsPreferredAndAskingOneNetworkDoesNotFallBack) {
    Make(Networks(kGood, kGood));
    ads->Load(AdNetworkId::Mediation, AdKind::Rewarded);
    ads->Load(AdNetworkId::Primary, AdKind::Rewarded);
    RunSeconds(0.5);
    // Both networks hold an ad, and a Show that names no network takes the primary's. Its ad is
    // used up as soon as it goes up, so the check needs no frame in between.
    ads->Show(AdKind::Rewarded, {});
    EXPECT_FALSE(ads->IsReady(AdNetworkId::Primary, AdKind::Rewarded));
    EXPECT_TRUE(ads->IsReady(AdNetworkId::Mediation, AdKind::Rewarded));
    RunSeconds(3.1);

    ads->SetNetwork(AdNetworkId::Primary, kDown);
    Outcome outcome;
    // The primary's ad was spent above, so this has to load again and meets the new setting. The
    // failure arrives after 0.5 s although the mediation has an ad ready, because naming a network
    // rules out the other.
    ads->Show(AdNetworkId::Primary, AdKind::Rewarded, outcome.Callbacks());
    RunSeconds(1);
    EXPECT_EQ(outcome.failed, AdFailure::Unreachable);
    EXPECT_TRUE(ads->IsReady(AdNetworkId::Mediation, AdKind::Rewarded)) << "the mediation's ad was used anyway";
}

TEST_F(AdServiceTest, AnswersArriveAtTheFrameTheLatencyEndsAndNeverBetweenFrames) {
    Make(Networks({true, 1.0f, 0.25f}, kGood));
    int frame = 0, answeredAt = -1;
    ads->Load(AdNetworkId::Primary, AdKind::Banner, [&](const AdLoadResult&) { answeredAt = frame; });
    // The worker posts at once in game time; the answer must still wait for its frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Drains without moving the clock, so even an answer already posted is not due yet.
    dispatcher.Drain();
    EXPECT_EQ(answeredAt, -1) << "the answer was handed over before its frame";
    while (answeredAt < 0 && frame < 100) {
        // Counted before the frame runs, so the callback records the number of the frame that
        // delivers it. The limit of 100 ends the loop if no answer comes.
        ++frame;
        Frame();
    }
    // 0.25 × 60 = 15. The clock adds a float step that rounds slightly above 1/60, so 15 steps
    // reach 0.25 instead of stopping just short.
    EXPECT_EQ(answeredAt, 15) << "0.25 s of 1/60 s frames";
    EXPECT_TRUE(ads->IsReady(AdNetworkId::Primary, AdKind::Banner));
}

TEST_F(AdServiceTest, CallbacksRunOnTheDrainingThreadInRealTime) {
    Make(Networks({true, 1.0f, 0.02f}, kGood), 7, AdTiming::RealTime);
    const auto mainThread = std::this_thread::get_id();
    // Atomic so that a callback wrongly run on the worker would be counted without a data race
    // with the reads here.
    std::atomic<int> calls{0};
    std::thread::id ranOn;
    ads->Load(AdNetworkId::Primary, AdKind::Interstitial, [&](const AdLoadResult& r) {
        ranOn = std::this_thread::get_id();
        EXPECT_TRUE(r.loaded);
        ++calls;
    });
    // Long past the latency, but nobody drained: the worker must not have called back itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(calls.load(), 0) << "the callback ran without a drain";
    // The 20 ms latency is long over after 150 ms of sleep, so the answer is waiting in the
    // dispatcher.
    EXPECT_EQ(dispatcher.Pending(), 1u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) Frame();
    ASSERT_EQ(calls.load(), 1);
    EXPECT_EQ(ranOn, mainThread) << "the callback ran on the worker thread";
}

TEST_F(AdServiceTest, TheSameSeedGivesTheSameFillsAndTheRateIsHonoured) {
    // Builds a fresh service and records 200 load answers as one character each. The clock runs on
    // from one call to the next, so equal strings also show that fills do not depend on the
    // starting time.
    const auto fills = [this](std::uint64_t seed) {
        Make(Networks({true, 0.3f, 0.0f}, kDown), seed);
        std::string answers;
        for (int i = 0; i < 200; ++i) {
            ads->Load(AdNetworkId::Primary, AdKind::Interstitial,
                      [&](const AdLoadResult& r) { answers += r.loaded ? 'x' : '.'; });
            Frame();
            // Uses up a filled ad so that the next Load must ask the network again. Without the
            // check, a Show after a miss would start a load of its own and disturb the sequence of
            // fills.
            if (ads->IsReady(AdNetworkId::Primary, AdKind::Interstitial)) ads->Show(AdNetworkId::Primary, AdKind::Interstitial, {});
            RunSeconds(2.1);
        }
        return answers;
    };
    const std::string first = fills(11);
    ASSERT_EQ(first.size(), 200u);
    EXPECT_EQ(fills(11), first);
    EXPECT_NE(fills(12), first);
    const auto filled = std::count(first.begin(), first.end(), 'x');
    // A rate of 0.3 over 200 loads gives 60 on average with a standard deviation of about 6.5, so
    // the bounds lie nearly four deviations away on both sides.
    EXPECT_GT(filled, 35);
    EXPECT_LT(filled, 85);
}

TEST_F(AdServiceTest, RequestsDuringALoadShareItAndShowsDuringAShowAreRefused) {
    Make(Networks(kGood, kGood));
    int answers = 0;
    ads->Load(AdNetworkId::Primary, AdKind::Rewarded, [&](const AdLoadResult&) { ++answers; });
    ads->Load(AdNetworkId::Primary, AdKind::Rewarded, [&](const AdLoadResult&) { ++answers; });
    EXPECT_TRUE(ads->IsLoading(AdNetworkId::Primary, AdKind::Rewarded));
    RunSeconds(0.5);
    // Both callers are answered after a single latency: the second request neither replaces the
    // first nor waits for a load of its own.
    EXPECT_EQ(answers, 2);

    Outcome first, second, banner;
    ads->Show(AdKind::Rewarded, first.Callbacks());
    ads->Show(AdKind::Interstitial, second.Callbacks());
    // A banner is refused for its kind even while another ad is up, so the kind counts before the
    // busy state. Refusals also come through the dispatcher, hence the Frame before the checks.
    ads->Show(AdKind::Banner, banner.Callbacks());
    Frame();
    EXPECT_EQ(second.failed, AdFailure::Busy);
    EXPECT_EQ(banner.failed, AdFailure::NotFullScreen);
    RunSeconds(3.1);
    // The refused shows must leave the running ad alone, which still pays its reward.
    EXPECT_EQ(first.rewards, 1);
}

TEST_F(AdServiceTest, BannersShowOnceLoadedAndAHideCancelsAPendingShow) {
    Make(Networks(kGood, kDown));
    ads->ShowBanner(AdNetworkId::Primary);
    EXPECT_FALSE(ads->IsBannerShowing(AdNetworkId::Primary));
    RunSeconds(0.5);
    EXPECT_TRUE(ads->IsBannerShowing(AdNetworkId::Primary));
    ads->HideBanner(AdNetworkId::Primary);
    EXPECT_FALSE(ads->IsBannerShowing(AdNetworkId::Primary));
    // Hiding keeps the loaded banner, so showing it again works at once, without a frame.
    ads->ShowBanner(AdNetworkId::Primary);
    EXPECT_TRUE(ads->IsBannerShowing(AdNetworkId::Primary)) << "a loaded banner had to load again";

    std::optional<AdFailure> failed;
    ads->ShowBanner(AdNetworkId::Mediation, [&](AdFailure f) { failed = f; });
    RunSeconds(0.5);
    EXPECT_EQ(failed, AdFailure::Unreachable);

    ads->SetNetwork(AdNetworkId::Mediation, kGood);
    ads->ShowBanner(AdNetworkId::Mediation);
    // The hide comes while the load is still under way; the load may finish, but it must no longer
    // bring the banner up.
    ads->HideBanner(AdNetworkId::Mediation);
    RunSeconds(0.5);
    EXPECT_FALSE(ads->IsBannerShowing(AdNetworkId::Mediation)) << "a banner hidden while loading came up";
}

struct StartCase {
    const char* name;
    AdNetworkId network;
    bool networkUp;
    bool online;
    std::string key;
    AdFailure failure;
};

TEST_F(AdServiceTest, ANetworkStartsWhenReachableAndTheMediationOneOnlyWithAValidKey) {
    const std::string key(86, 'x');
    // The short key is the 86-character one less its first character, 85 in all. The offline row
    // has a valid key and a reachable network, so only the connection can make it fail.
    const StartCase cases[] = {
        {"primary", AdNetworkId::Primary, true, true, "", AdFailure::None},
        {"mediation with a key", AdNetworkId::Mediation, true, true, key, AdFailure::None},
        {"mediation with a short key", AdNetworkId::Mediation, true, true, key.substr(1), AdFailure::InvalidKey},
        {"network down", AdNetworkId::Primary, false, true, "", AdFailure::Unreachable},
        {"offline", AdNetworkId::Mediation, true, false, key, AdFailure::Unreachable},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make(Networks(c.networkUp ? kGood : kDown, c.networkUp ? kGood : kDown));
        connection.SetQuality(c.online ? ConnectionQuality::Good : ConnectionQuality::None);
        std::optional<AdFailure> answer;
        AdStartOptions options;
        options.sdkKey = c.key;
        options.isForFamily = true;
        // Folds both callback arguments into one value, None standing for a successful start, to
        // compare with the table.
        ads->Start(c.network, options, [&](bool started, AdFailure f) { answer = started ? AdFailure::None : f; });
        EXPECT_FALSE(answer) << "answered through the dispatcher";
        // One frame is enough: a start does not wait out the 0.5 s load latency.
        Frame();
        EXPECT_EQ(answer, c.failure);
        EXPECT_EQ(ads->IsStarted(c.network), c.failure == AdFailure::None);
        // The options are kept only when the start succeeds; after a refused start the flag still
        // reads false.
        EXPECT_EQ(ads->startOptions(c.network).isForFamily, c.failure == AdFailure::None);
    }
    connection.SetQuality(ConnectionQuality::Good);
}

TEST_F(AdServiceTest, ViewsAreMadeWhereTheyWereFirstShownAndAFailedReloadTakesThemOff) {
    Make(Networks(kGood, kGood));
    std::vector<std::string> answers;
    ads->loaded.Subscribe([&](const AdLoadResult& r) {
        answers.push_back(std::string(AdKindName(r.kind)) + (r.loaded ? " loaded" : " failed"));
    });
    ads->ShowView(AdNetworkId::Primary, AdKind::MediumRectangle, AdPosition::TopLeft);
    RunSeconds(0.5);
    EXPECT_TRUE(ads->IsViewShowing(AdNetworkId::Primary, AdKind::MediumRectangle));
    EXPECT_FALSE(ads->IsBannerShowing(AdNetworkId::Primary)) << "the rectangle is not the banner";
    // The position is fixed when the view is made, so asking for another corner neither moves it
    // nor loads again.
    ads->ShowView(AdNetworkId::Primary, AdKind::MediumRectangle, AdPosition::BottomRight);
    EXPECT_EQ(ads->ViewPosition(AdNetworkId::Primary, AdKind::MediumRectangle), AdPosition::TopLeft) << "a made view stays";

    // Destroying discards the loaded ad along with the position, unlike hiding a banner, so the
    // next ShowView loads afresh and may choose a new corner.
    ads->DestroyView(AdNetworkId::Primary, AdKind::MediumRectangle);
    EXPECT_FALSE(ads->IsViewShowing(AdNetworkId::Primary, AdKind::MediumRectangle));
    ads->ShowView(AdNetworkId::Primary, AdKind::MediumRectangle, AdPosition::BottomRight);
    EXPECT_FALSE(ads->IsViewShowing(AdNetworkId::Primary, AdKind::MediumRectangle)) << "thrown away: it loads again";
    RunSeconds(0.5);
    EXPECT_TRUE(ads->IsViewShowing(AdNetworkId::Primary, AdKind::MediumRectangle));
    EXPECT_EQ(ads->ViewPosition(AdNetworkId::Primary, AdKind::MediumRectangle), AdPosition::BottomRight);

    ads->SetNetwork(AdNetworkId::Primary, kEmpty);
    // The old view stays up for the 0.5 s the reload takes, and the failed answer then removes it.
    ads->RefreshView(AdNetworkId::Primary, AdKind::MediumRectangle);
    EXPECT_TRUE(ads->IsViewShowing(AdNetworkId::Primary, AdKind::MediumRectangle)) << "up while it reloads";
    RunSeconds(0.5);
    EXPECT_FALSE(ads->IsViewShowing(AdNetworkId::Primary, AdKind::MediumRectangle));
    // Three loads in all: the first show, the show after the destroy, and the refresh. The
    // repeated show of a made view adds none.
    EXPECT_EQ(answers, (std::vector<std::string>{"mrec loaded", "mrec loaded", "mrec failed"}));

    Outcome outcome;
    ads->Show(AdNetworkId::Primary, AdKind::MediumRectangle, outcome.Callbacks());
    Frame();
    EXPECT_EQ(outcome.failed, AdFailure::NotFullScreen);
}

TEST_F(AdServiceTest, AnAppOpenAdSetToShowItselfComesUpWhenItLoadsUnlessAnotherAdIsUp) {
    Make(Networks(kGood, kGood));
    ads->SetAppOpenAutoShow(AdNetworkId::Primary, true);
    Outcome rewarded;
    // Both loads take 0.5 s, so the app-open ad arrives as the rewarded one goes up, which then
    // holds the screen until about 3.5 s.
    ads->Show(AdNetworkId::Primary, AdKind::Rewarded, rewarded.Callbacks());
    ads->Load(AdNetworkId::Primary, AdKind::AppOpen);
    RunSeconds(1.0);
    EXPECT_TRUE(ads->IsReady(AdNetworkId::Primary, AdKind::AppOpen)) << "the rewarded ad was up: it waits";
    RunSeconds(3.0);
    ASSERT_TRUE(rewarded.closed);
    // The waiting ad does not come up once the screen is free: showing itself is decided only when
    // the load finishes.
    EXPECT_FALSE(ads->busy());

    // Uses up the waiting ad by hand so that the Load below is a new one.
    ads->Show(AdNetworkId::Primary, AdKind::AppOpen, {});
    RunSeconds(6.0);
    ASSERT_FALSE(ads->busy());
    ads->Load(AdNetworkId::Primary, AdKind::AppOpen);
    RunSeconds(1.0);
    EXPECT_TRUE(ads->busy()) << "shown as it loaded";
    RunSeconds(6.0);

    ads->Load(AdNetworkId::Mediation, AdKind::AppOpen);
    RunSeconds(1.0);
    EXPECT_FALSE(ads->busy()) << "auto-show is per network";
}

TEST_F(AdServiceTest, AnswersStillOnTheirWayWhenTheServiceGoesAreDropped) {
    Make(Networks(kGood, kGood));
    bool called = false;
    ads->Load(AdKind::Rewarded, [&](const AdLoadResult&) { called = true; });
    Frame();
    ads.reset();
    for (int i = 0; i < 60; ++i) {
        // Frame cannot be used here because it calls Update on the service, which is gone. 60
        // frames make 1 s, twice the latency, so the answer would have come by now.
        now += kFrame;
        dispatcher.Drain();
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
