// Ad requests on the simulated mediation service. Every step that waits (the connection check,
// a load, the ad on screen) answers through the dispatcher, so the manager may be gone by then:
// each continuation holds a Ref to it and stops when it reads null.
#include "game/ads/AdsManager.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"

namespace game {
namespace {

using engine::AdKind;
using engine::AdNetworkId;

engine::Platform& Services() { return engine::Platform::Get(); }

float Now() { return engine::Time::time(); }

// The remote ad settings, with the values used until a file or a fetch says otherwise.
constexpr const char* kAppOpenAfterXInterstitials = "AppOpenAfterXInterstitials";
constexpr const char* kAppOpenAfterXRewarded = "AppOpenAfterXRewarded";
constexpr const char* kNextInterstitialDelay = "NextInterstitialDelay";
constexpr const char* kShowMediationOn2GB = "ShowMediationOn2GB";
constexpr int kDefaultAppOpenAfterX = 2;
constexpr float kDefaultInterstitialDelay = 30.0f;

// These four read the remote settings on each call, so a fetched value counts from the next
// decision on. The fallbacks are the same constants that Initialize_AdNetworks sets as defaults,
// so an earlier call gets the same answer.
float NextInterstitialDelay() { return Services().remoteSettings().GetFloat(kNextInterstitialDelay, kDefaultInterstitialDelay); }
int AppOpenAfterXInterstitials() { return Services().remoteSettings().GetInt(kAppOpenAfterXInterstitials, kDefaultAppOpenAfterX); }
int AppOpenAfterXRewarded() { return Services().remoteSettings().GetInt(kAppOpenAfterXRewarded, kDefaultAppOpenAfterX); }
bool ShowMediationOn2GB() { return Services().remoteSettings().GetBool(kShowMediationOn2GB, false); }

// Real-time seconds between two tests of the network while it is unreachable.
constexpr float kUnreachableRetrySeconds = 15.0f;

void ReportRewardExchange(const char* outcome, const std::string& placement) {
    Services().analytics().Report(engine::CustomEvent{"Extras", {"RewardExchange", outcome}, {}, {{"placement", placement}}});
}

// Networks refill after every ad, once they have started (before that nothing is asked of them
// unprompted).
void LoadNext(AdNetworkId network, AdKind kind) {
    engine::AdService& ads = Services().ads();
    if (ads.IsStarted(network)) ads.Load(network, kind);
}

// A query value: letters, digits and -._~ as they are, the rest %XX.
std::string EncodeQueryValue(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        // Without the cast, a byte above 127 is negative where char is signed, and the shift below
        // would index before kHex. As unsigned, 0xC3 splits into 12 and 3 and gives %C3; a space
        // (0x20) gives %20.
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '-' ||
                           u == '.' || u == '_' || u == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

}  // namespace

float AdsManager::Ram() {
    // The amount in gigabytes, rounded up to a tenth, is worked out once and kept in the world's
    // RamCache. There -1 stands for not measured yet, and as an assigned marker it can be compared
    // exactly.
    RamCache& cache = engine::World::Current().Module<RamCache>();
    if (cache.RamSize != -1.0f) return cache.RamSize;
    // mb / 102.4 is mb * 10 / 1024; whole numbers keep the rounding exact (2048 MB is 2.0, not 2.1).
    const long long megabytes = Services().systemInfo().SystemMemoryMb();
    // Adding 1023 before the division rounds up. 2048 MB gives 21503 / 1024 = 20, so 2.0; 2049 MB
    // gives 21513 / 1024 = 21, so 2.1, which already passes the test for more than 2.0 in StartUp.
    const long long tenths = (megabytes * 10 + 1023) / 1024;
    cache.RamSize = static_cast<float>(tenths) / 10.0f;
    return cache.RamSize;
}

std::string AdsManager::SdkKey() { return Services().ads().settings().sdkKey; }

void AdsManager::Awake() { ClaimInstance(); }

void AdsManager::OnDestroy() { ReleaseInstance(); }

void AdsManager::OnApplicationPause(bool paused) {
    // Only the return to the game asks for an ad; ShowAppOpen then applies its own waiting time.
    if (!paused) ShowAppOpen();
}

// --- start-up ---

void AdsManager::Initialize_AdNetworks() {
    // The mark is set before the routine starts, so a second call made while StartUp still waits
    // for the network does not begin another one, with its own network starts and banner listener.
    if (initialized_) return;
    initialized_ = true;
    engine::RemoteSettings& remote = Services().remoteSettings();
    // A default is set only where no value exists, so one that is already loaded is not
    // overwritten.
    if (!remote.Has(kAppOpenAfterXInterstitials)) remote.SetDefault(kAppOpenAfterXInterstitials, kDefaultAppOpenAfterX);
    if (!remote.Has(kAppOpenAfterXRewarded)) remote.SetDefault(kAppOpenAfterXRewarded, kDefaultAppOpenAfterX);
    if (!remote.Has(kNextInterstitialDelay)) remote.SetDefault(kNextInterstitialDelay, kDefaultInterstitialDelay);
    if (!remote.Has(kShowMediationOn2GB)) remote.SetDefault(kShowMediationOn2GB, false);
    StartRoutine(StartUp());
}

// The waits are real time: they keep the services' starts apart while the splash's loading
// bar runs, whatever the game's time scale.
engine::Routine AdsManager::StartUp() {
    while (!Services().connection().reachable()) co_await engine::WaitRealtime(kUnreachableRetrySeconds);
    co_await engine::EndOfFrame();
    // The fetch is not waited for. ShowMediationOn2GB is read about five seconds later, after
    // waits of 1, 1 and 3 seconds; an answer that comes after that no longer affects whether
    // mediation starts.
    Services().remoteSettings().Fetch(Services().dispatcher(), Services().connection());
    co_await engine::WaitRealtime(1.0f);
    StartPrimary();
    co_await engine::WaitRealtime(1.0f);
    // The crash and analytics reporting of this platform is the analytics sink, which runs from
    // the world's start; its slot in the order is kept so the mediation start comes as late.
    co_await engine::WaitRealtime(3.0f);
    const float ram = Ram();
    // Above 2.0 GB mediation starts without asking; from 1.0 to 2.0 the remote setting decides;
    // below 1.0 it stays off and requests go to the primary network. A 2048 MB device measures
    // exactly 2.0 and so depends on the setting.
    if (ram > 2.0f || (ram >= 1.0f && ShowMediationOn2GB())) StartMediation();
    // Follows StartMediation with no wait in between, so the listener is in place before this
    // routine next gives up control.
    InstallBannerHandOver();
}

namespace {

engine::AdStartOptions StartOptions(const AdsManager& manager) {
    // The values are matched by position, so their order must stay that of AdStartOptions. They
    // are read when a network starts, so the manager's fields have to be set before StartUp gets
    // there.
    return {AdsManager::SdkKey(), manager.PersonalizedAds, manager.IsForFamily, manager.TestAds};
}

}  // namespace

void AdsManager::StartPrimary() {
    // A failed start ends here: nothing is loaded, the event stays silent, and LoadNext keeps
    // skipping the network because it is not started.
    Services().ads().Start(AdNetworkId::Primary, StartOptions(*this), [self = engine::Ref<AdsManager>(this)](bool started, engine::AdFailure) {
        if (!self || !started) return;
        // Ready for the first requests.
        for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) LoadNext(AdNetworkId::Primary, kind);
        // The loads are requested first, so a listener may count on them being under way but not
        // on an ad being ready.
        PrimaryInitialized.value().Invoke();
    });
}

void AdsManager::StartMediation() {
    // Works as StartPrimary does, but loads a banner instead of an app-open ad, since ShowAppOpen
    // uses the primary network alone.
    Services().ads().Start(AdNetworkId::Mediation, StartOptions(*this), [self = engine::Ref<AdsManager>(this)](bool started, engine::AdFailure) {
        if (!self || !started) return;
        // Its banner loads at once; the hand-over puts it in the primary one's place.
        for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner}) LoadNext(AdNetworkId::Mediation, kind);
        MediationInitialized.value().Invoke();
    });
}

// The listener lives in the service and goes with it; a manager gone first reads null.
void AdsManager::InstallBannerHandOver() {
    Services().ads().loaded.Subscribe([self = engine::Ref<AdsManager>(this)](const engine::AdLoadResult& result) {
        if (AdsManager* manager = self.get()) manager->OnViewLoaded(result);
    });
}

void AdsManager::OnViewLoaded(const engine::AdLoadResult& result) {
    // The service announces loads of other kinds and networks here too; only the mediation banner
    // decides which banner is up.
    if (result.network != AdNetworkId::Mediation || result.kind != AdKind::Banner) return;
    engine::AdService& ads = Services().ads();
    if (result.loaded) {
        // With no primary banner up there is nothing to replace. The loaded one stays unseen until
        // ShowBanner finds it ready.
        if (!primaryBannerShowing_) return;
        // The old banner is hidden before the new one is shown, so the two do not overlap, and the
        // marks move along with them. A later failed load relies on mediationBannerShowing_ to
        // know that the primary banner must come back.
        ads.HideView(AdNetworkId::Primary, AdKind::Banner);
        primaryBannerShowing_ = false;
        ads.ShowView(AdNetworkId::Mediation, AdKind::Banner, MediationBannerPosition);
        mediationBannerShowing_ = true;
    } else if (mediationBannerShowing_) {
        // A failed load matters only while the mediation banner is the one in use. If HideBanner
        // cleared the mark earlier, this branch is not reached and the screen stays without a
        // banner.
        mediationBannerShowing_ = false;
        ads.ShowView(AdNetworkId::Primary, AdKind::Banner, BannerPosition);
        primaryBannerShowing_ = true;
    }
}

bool AdsManager::mediationStarted() const { return Services().ads().IsStarted(AdNetworkId::Mediation); }

// --- pacing ---

bool AdsManager::HasInterstitial() const {
    // Being loaded is not enough, the spacing must have passed as well. CheckInterstitialCount
    // relies on both.
    return Services().ads().IsReady(AdKind::Interstitial) && ReadyForNextInterstitial();
}

bool AdsManager::HasRewarded() const { return Services().ads().IsReady(AdKind::Rewarded); }

// The timer holds the moment until which interstitials are held back, not a remaining time. With
// the default delay of 30, one asked for at second 100 sets it to 130, and the next is allowed
// only after that.
bool AdsManager::ReadyForNextInterstitial() const { return Now() > InterstitialTimer; }

// Counts from now and replaces the old moment, so repeated calls do not add up.
void AdsManager::ExtendInterstitialTime() { InterstitialTimer = Now() + NextInterstitialDelay(); }

void AdsManager::ResetInterstitialTime() { InterstitialTimer = 0.0f; }

void AdsManager::ExtendAppOpenTime() { AppOpenTimer = Now() + static_cast<float>(NextAppOpenDelay); }

// Every few interstitials the count starts over; in between, an app-open ad waits a little.
void AdsManager::CheckInterstitialCount() {
    // A request that the spacing refuses, or that finds no ad loaded, does not move the count.
    if (!HasInterstitial()) return;
    // With the default limit of 2, the first and second interstitials raise the count to 1 and 2
    // and push the app-open timer back. The third makes it 3, which resets it to 0 and leaves that
    // timer alone, so an app-open ad may come sooner.
    if (++InterstitialCount > AppOpenAfterXInterstitials())
        InterstitialCount = 0;
    else
        ExtendAppOpenTime();
}

// --- interstitials ---

void AdsManager::ShowInterstitial(std::function<void()> UserReward, const std::string& placementName) {
    // Despite its name, UserReward runs when the ad closes, whether or not it was watched to the
    // end.
    RequestInterstitial(std::move(UserReward), placementName, true);
}

// Uses the primary network only and passes no callback, so a failure to show brings up no toast.
void AdsManager::ShowInterstitial_Static(const std::string& placementName) { RequestInterstitial({}, placementName, false); }

void AdsManager::RequestInterstitial(std::function<void()> onClosed, const std::string& placement, bool mediationAllowed) {
    // Must come before the connection check, whose answer pushes InterstitialTimer forward;
    // HasInterstitial would then say no and nothing would be counted.
    CheckInterstitialCount();
    // A request inside the spacing is dropped silently: onClosed is not called, so a caller must
    // not make its flow depend on it.
    if (Now() <= InterstitialTimer) return;
    // Whether mediation has started is asked when the check answers, not when the request is made,
    // so a start that completes in between still counts.
    AfterConnectionCheck([onClosed = std::move(onClosed), placement, mediationAllowed](AdsManager& manager, bool pingIsFine) mutable {
        manager.PresentInterstitial(mediationAllowed && pingIsFine && manager.mediationStarted(), std::move(onClosed), placement);
    });
}

void AdsManager::AfterConnectionCheck(std::function<void(AdsManager&, bool pingIsFine)> present) {
    // Shared by interstitials and rewarded ads. If the manager is gone when the answer comes,
    // `present` is dropped and the caller hears nothing.
    Services().connection().Check([self = engine::Ref<AdsManager>(this), present = std::move(present)](engine::ConnectionQuality quality) mutable {
        AdsManager* manager = self.get();
        if (!manager) return;
        // The spacing begins before anything is shown and whatever comes of the show. It also runs
        // for rewarded ads, so one of those holds back the next interstitial as well.
        manager->InterstitialTimer = Now() + NextInterstitialDelay();
        present(*manager, quality == engine::ConnectionQuality::Good);
    });
}

void AdsManager::PresentInterstitial(bool mediationFirst, std::function<void()> onClosed, std::string placement) {
    // Tries one network and, if that was mediation, falls back to the primary one by calling
    // itself with false. The second call cannot fall back again, so there are at most two
    // attempts.
    const AdNetworkId network = mediationFirst ? AdNetworkId::Mediation : AdNetworkId::Primary;
    engine::Ref<AdsManager> self(this);
    engine::AdShowCallbacks callbacks;
    // onClosed is copied into both callbacks, because only one outcome happens and it is not known
    // yet which. The refill and the caller's function run even if the manager has gone; only the
    // report needs it.
    callbacks.onClosed = [self, network, onClosed, placement](bool) {
        LoadNext(network, AdKind::Interstitial);
        if (AdsManager* manager = self.get()) manager->ReportShown(AdKind::Interstitial, network, placement);
        if (onClosed) onClosed();
    };
    // `mutable` allows the captured function and placement to be moved on to the second attempt.
    // When the primary network fails too, the caller's function is not run; the player gets a
    // toast, and only if a function was given, meaning that something was expected from the ad.
    callbacks.onFailed = [self, mediationFirst, onClosed, placement](engine::AdFailure) mutable {
        AdsManager* manager = self.get();
        if (!manager) return;
        if (mediationFirst)
            manager->PresentInterstitial(false, std::move(onClosed), std::move(placement));
        else if (onClosed)
            Services().toast().Show(kNoVideoToast);
    };
    Services().ads().Show(network, AdKind::Interstitial, std::move(callbacks));
}

// --- rewarded ---

void AdsManager::ShowRewarded(std::function<void()> UserReward, const std::string& placementName) {
    // Reported ahead of the checks, so requests that end without an ad are counted too.
    ReportRewardExchange("Reward_Requested", placementName);
    if (!Services().connection().reachable()) {
        Services().toast().Show(kNoInternetToast);
        ReportRewardExchange("NoAd", placementName);
        return;
    }
    // This only keeps the app-open pacing, with the same rhythm as CheckInterstitialCount. It does
    // not stop the request: with no rewarded ad ready, the chain below still runs and may end in
    // an interstitial.
    if (HasRewarded()) {
        if (++RewardedCount > AppOpenAfterXRewarded())
            RewardedCount = 0;
        else
            ExtendAppOpenTime();
    }
    // Unlike RequestInterstitial, this does not look at InterstitialTimer, because the player
    // asked for the ad.
    AfterConnectionCheck([reward = std::move(UserReward), placementName](AdsManager& manager, bool pingIsFine) mutable {
        manager.PresentRewarded(pingIsFine && manager.mediationStarted(), std::move(reward), placementName);
    });
}

void AdsManager::PresentRewarded(bool mediationFirst, std::function<void()> onReward, std::string placement) {
    // The order of attempts is mediation (if allowed), the primary network, then an interstitial
    // through RewardOnInterstitial. onReward is handed along, so whichever step succeeds can grant
    // it.
    const AdNetworkId network = mediationFirst ? AdNetworkId::Mediation : AdNetworkId::Primary;
    engine::Ref<AdsManager> self(this);
    engine::AdShowCallbacks callbacks;
    // The service calls it at most once, and only for an ad watched to its end.
    callbacks.onReward = onReward;
    // Closing refills the network and reports the ad but grants nothing, so leaving early costs
    // the player the reward.
    callbacks.onClosed = [self, network, placement](bool) {
        LoadNext(network, AdKind::Rewarded);
        if (AdsManager* manager = self.get()) manager->ReportShown(AdKind::Rewarded, network, placement);
    };
    // `mutable` lets onReward move to the next step. If the manager has gone the chain stops here,
    // without reward or toast.
    callbacks.onFailed = [self, mediationFirst, onReward, placement](engine::AdFailure) mutable {
        AdsManager* manager = self.get();
        if (!manager) return;
        if (mediationFirst)
            manager->PresentRewarded(false, std::move(onReward), std::move(placement));
        else
            manager->RewardOnInterstitial(std::move(onReward), placement);
    };
    Services().ads().Show(network, AdKind::Rewarded, std::move(callbacks));
}

void AdsManager::RewardOnInterstitial(std::function<void()> onReward, const std::string& placement) {
    // Tested here so that the player is told at once and the request is recorded as NoAd, rather
    // than starting another connection check for nothing.
    if (!Services().ads().IsReady(AdKind::Interstitial)) {
        Services().toast().Show(kNoVideoToast);
        ReportRewardExchange("NoAd", placement);
        return;
    }
    // The spacing would refuse an interstitial right after this rewarded attempt.
    InterstitialTimer = 0.0f;
    // The reward becomes the function run on closing, so here it is granted even for an ad closed
    // early. The request passes through the count and the connection check again, and the check
    // sets the timer cleared above anew. A placement "Shop" is recorded as "Reward_Shop" among the
    // shown ads, while the exchange report below keeps "Shop".
    ShowInterstitial(std::move(onReward), "Reward_" + placement);
    // Records that the interstitial was requested in place of the rewarded ad, not that it was
    // shown; the connection check may still be pending.
    ReportRewardExchange("Reward_on_Inter", placement);
}

// The ad's placement goes with the record of every full-screen ad that was on screen.
void AdsManager::ReportShown(AdKind kind, AdNetworkId network, const std::string& placement) {
    // Called only from the onClosed callbacks, so a failed attempt leaves no record, and after a
    // fallback the network named is the one that did show the ad.
    Services().analytics().Report(
        engine::CustomEvent{"Ads", {engine::AdKindName(kind), placement}, {}, {{"network", engine::AdNetworkName(network)}}});
}

// --- app-open ---

void AdsManager::ShowAppOpen() {
    // AppOpenTimer is what the interstitial and rewarded counts push back, so a return soon after
    // such an ad usually ends here.
    if (Now() <= AppOpenTimer) return;
    // Pause and resume notices may come from the platform's own thread on a phone.
    Services().dispatcher().Post([self = engine::Ref<AdsManager>(this)] {
        AdsManager* manager = self.get();
        if (!manager) return;
        // The wait starts anew even if no ad turns out to be ready, so quick switches away and
        // back do not ask for a load each time.
        manager->ExtendAppOpenTime();
        engine::AdService& ads = Services().ads();
        // One that loads late would cover the game minutes after the return: ask for the next.
        if (!ads.IsReady(AdNetworkId::Primary, AdKind::AppOpen)) {
            ads.Load(AdNetworkId::Primary, AdKind::AppOpen);
            return;
        }
        engine::AdShowCallbacks callbacks;
        // Needs only the service, so it holds no Ref to the manager. There is no onFailed, as
        // app-open ads have no second network to fall back on.
        callbacks.onClosed = [](bool) { LoadNext(AdNetworkId::Primary, AdKind::AppOpen); };
        ads.Show(AdNetworkId::Primary, AdKind::AppOpen, std::move(callbacks));
    });
}

void AdsManager::SetAppOpenAutoShow(bool autoShow) { Services().ads().SetAppOpenAutoShow(AdNetworkId::Primary, autoShow); }

// --- banners and the medium rectangle ---

void AdsManager::ShowBanner() {
    engine::AdService& ads = Services().ads();
    // A mediation banner is preferred only if it can appear at once. Otherwise the primary one
    // goes up, and OnViewLoaded swaps them when the mediation banner arrives.
    if (mediationStarted() && ads.IsReady(AdNetworkId::Mediation, AdKind::Banner)) {
        ads.ShowView(AdNetworkId::Mediation, AdKind::Banner, MediationBannerPosition);
        mediationBannerShowing_ = true;
        return;
    }
    // Set before the call so that a failure reported during ShowView is not overwritten
    // afterwards. It therefore means that the banner is wanted, not that it is already visible.
    primaryBannerShowing_ = true;
    ads.ShowView(AdNetworkId::Primary, AdKind::Banner, BannerPosition, [self = engine::Ref<AdsManager>(this)](engine::AdFailure) {
        if (AdsManager* manager = self.get()) manager->primaryBannerShowing_ = false;
    });
}

// Both marks go, so that a mediation banner failing later brings nothing back up.
void AdsManager::HideBanner() {
    // Both networks are hidden whatever the marks say, since either may hold the banner.
    Services().ads().HideView(AdNetworkId::Mediation, AdKind::Banner);
    Services().ads().HideView(AdNetworkId::Primary, AdKind::Banner);
    primaryBannerShowing_ = false;
    mediationBannerShowing_ = false;
}

void AdsManager::DestroyBanner() {
    // Only the primary view is destroyed; the mediation banner is just hidden. Both marks are
    // cleared, as in HideBanner.
    Services().ads().HideView(AdNetworkId::Mediation, AdKind::Banner);
    Services().ads().DestroyView(AdNetworkId::Primary, AdKind::Banner);
    primaryBannerShowing_ = false;
    mediationBannerShowing_ = false;
}

void AdsManager::ShowMREC() {
    // Marked before the call for the same reason as in ShowBanner: the failure callback must have
    // the last word.
    mrecShowing_ = true;
    Services().ads().ShowView(AdNetworkId::Primary, AdKind::MediumRectangle, MrecPosition,
                              [self = engine::Ref<AdsManager>(this)](engine::AdFailure) {
                                  if (AdsManager* manager = self.get()) manager->mrecShowing_ = false;
                              });
}

void AdsManager::HideMREC() {
    Services().ads().HideView(AdNetworkId::Primary, AdKind::MediumRectangle);
    mrecShowing_ = false;
}

void AdsManager::DestroyMREC() {
    Services().ads().DestroyView(AdNetworkId::Primary, AdKind::MediumRectangle);
    mrecShowing_ = false;
}

void AdsManager::RepositionMREC(engine::AdPosition position) {
    // The same position changes nothing and leaves a visible rectangle up. A new one takes the
    // rectangle down, and it appears at the new place only when ShowMREC is called again.
    if (position == MrecPosition) return;
    MrecPosition = position;
    DestroyMREC();
}

void AdsManager::HideAllBanners() {
    // The marks are saved before they are cleared below, as ResumeAllBanners has no other record
    // of what was up. Calls must come in pairs: a second hide before the resume would save three
    // cleared marks, and nothing would return.
    resumeMediationBanner_ = mediationBannerShowing_;
    resumePrimaryBanner_ = primaryBannerShowing_;
    resumeMrec_ = mrecShowing_;
    engine::AdService& ads = Services().ads();
    ads.HideView(AdNetworkId::Mediation, AdKind::Banner);
    ads.HideView(AdNetworkId::Primary, AdKind::Banner);
    ads.HideView(AdNetworkId::Primary, AdKind::MediumRectangle);
    mediationBannerShowing_ = primaryBannerShowing_ = mrecShowing_ = false;
}

void AdsManager::ResumeAllBanners() {
    engine::AdService& ads = Services().ads();
    if (resumeMediationBanner_) {
        ads.ShowView(AdNetworkId::Mediation, AdKind::Banner, MediationBannerPosition);
        mediationBannerShowing_ = true;
    }
    if (resumePrimaryBanner_) {
        ads.ShowView(AdNetworkId::Primary, AdKind::Banner, BannerPosition);
        primaryBannerShowing_ = true;
    }
    // Goes through ShowMREC, so a position changed in the meantime is used and a failure clears
    // the mark.
    if (resumeMrec_) ShowMREC();
    // Clearing the saved marks makes a second resume without a new hide do nothing.
    resumeMediationBanner_ = resumePrimaryBanner_ = resumeMrec_ = false;
}

std::string AdsManager::RateUsLink() const {
    // Encoding keeps the identifier a single query value: an & would become %26 instead of
    // starting another parameter, while the dots of a package name stay as they are.
    return "https://play.google.com/store/apps/details?id=" + EncodeQueryValue(ApplicationIdentifier);
}

void AdsManager::Reflect(engine::TypeBuilder<AdsManager>& t) {
    // The strings are names of their own, separate from the C++ members, so renaming a member need
    // not change them. The methods listed take no arguments; ShowRewarded needs a function and a
    // placement, which is why RewardedAdAdapter wraps it.
    t.Field("PersonalizedAds", &AdsManager::PersonalizedAds)
        .Field("IsForFamily", &AdsManager::IsForFamily)
        .Field("TestAds", &AdsManager::TestAds)
        .Field("AppID", &AdsManager::AppID)
        .Field("ApplicationIdentifier", &AdsManager::ApplicationIdentifier)
        .Field("BannerPosition", &AdsManager::BannerPosition)
        .Field("MrecPosition", &AdsManager::MrecPosition)
        .Field("MediationBannerPosition", &AdsManager::MediationBannerPosition)
        .Field("PrivacyPolicy", &AdsManager::PrivacyPolicy)
        .Field("MoreGames", &AdsManager::MoreGames)
        .Field("InterstitialCount", &AdsManager::InterstitialCount)
        .Field("InterstitialTimer", &AdsManager::InterstitialTimer)
        .Field("RewardedCount", &AdsManager::RewardedCount)
        .Field("AppOpenTimer", &AdsManager::AppOpenTimer)
        .Field("NextAppOpenDelay", &AdsManager::NextAppOpenDelay)
        .Method("ShowBanner", &AdsManager::ShowBanner)
        .Method("HideBanner", &AdsManager::HideBanner)
        .Method("DestroyBanner", &AdsManager::DestroyBanner)
        .Method("ShowMREC", &AdsManager::ShowMREC)
        .Method("HideMREC", &AdsManager::HideMREC)
        .Method("DestroyMREC", &AdsManager::DestroyMREC)
        .Method("HideAllBanners", &AdsManager::HideAllBanners)
        .Method("ResumeAllBanners", &AdsManager::ResumeAllBanners)
        .Method("ShowAppOpen", &AdsManager::ShowAppOpen)
        .Method("ExtendAppOpenTime", &AdsManager::ExtendAppOpenTime)
        .Method("ExtendInterstitialTime", &AdsManager::ExtendInterstitialTime)
        .Method("ResetInterstitialTime", &AdsManager::ResetInterstitialTime)
        .Method("Initialize_AdNetworks", &AdsManager::Initialize_AdNetworks);
}

// --- the scene button's adapter ---

void RewardedAdAdapter::CallRewardedAd() {
    AdsManager* ads = AdsManager::Instance();
    // Without a manager the press has no effect, and OnRewardComplete is not invoked.
    if (!ads) return;
    // The reward arrives frames later; the button may have gone with its scene by then.
    ads->ShowRewarded(
        [self = engine::Ref<RewardedAdAdapter>(this)] {
            if (RewardedAdAdapter* adapter = self.get()) adapter->OnRewardComplete.Invoke();
        },
        PlacementName);
}

void RewardedAdAdapter::Reflect(engine::TypeBuilder<RewardedAdAdapter>& t) {
    t.Field("PlacementName", &RewardedAdAdapter::PlacementName)
        .Field("OnRewardComplete", &RewardedAdAdapter::OnRewardComplete)
        .Method("CallRewardedAd", &RewardedAdAdapter::CallRewardedAd);
}

void RegisterAdsTypes() {
    // The static initializer runs once, even with several threads, so further calls register
    // nothing twice.
    static const bool done = [] {
        // The numbers must agree with engine::AdPosition. The enum is registered ahead of
        // AdsManager, whose position fields use it.
        engine::RegisterEnum<engine::AdPosition>("AdPosition", {{"TopLeft", 0},
                                                                {"TopCenter", 1},
                                                                {"TopRight", 2},
                                                                {"Centered", 3},
                                                                {"CenterLeft", 4},
                                                                {"CenterRight", 5},
                                                                {"BottomLeft", 6},
                                                                {"BottomCenter", 7},
                                                                {"BottomRight", 8}});
        engine::RegisterComponent<AdsManager>("AdsManager");
        engine::RegisterComponent<RewardedAdAdapter>("RewardedAdAdapter");
        return true;
    }();
    (void)done;
}

}  // namespace game
