// The ads manager: the ad operations gameplay calls, paced and routed between the primary and
// the mediation network of the platform's ad-mediation service, and the start-up of the ad
// services once the network is reachable.
//
// Rewarded and interstitial requests prefer the mediation network when the connection is good
// and fall back to the primary one; a rewarded request with neither offers an interstitial in
// its place. Every answer reaches the game on the main thread, through the dispatcher.
//
//   AdsManager::Ram(), IsLowMemoryDevice()     memory in GB with one decimal, read once per run
//   Instance()                                 the manager (one per run; survives scene loads)
//   Initialize_AdNetworks()                    start-up, called by the splash screen
//   ShowRewarded / ShowInterstitial(_Static)   full-screen ads by placement name
//   ShowAppOpen / SetAppOpenAutoShow            app-open ads (also on return from pause)
//   ShowBanner / HideBanner / DestroyBanner     the bottom banner
//   ShowMREC / HideMREC / DestroyMREC / RepositionMREC, HideAllBanners / ResumeAllBanners
//   HasRewarded / HasInterstitial / ReadyForNextInterstitial, RateUsLink
#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/WorldLocal.h"
#include "engine/core/WorldModule.h"
#include "engine/data/SceneEvent.h"
#include "engine/platform/AdSettings.h"
#include "game/ads/SingletonX.h"

namespace engine {
struct AdLoadResult;
}  // namespace engine

namespace game {

/// The memory size Ram() computed, kept for the rest of the run (one run is one world).
class RamCache final : public engine::WorldModule {
public:
    explicit RamCache(engine::World& world) : WorldModule(world) {}
    /// Gigabytes with one decimal; -1 until first computed.
    float RamSize = -1.0f;
};

/// Toasts the player sees when no ad comes.
inline constexpr const char* kNoVideoToast = "Sorry, No Video Available!";
inline constexpr const char* kNoInternetToast = "Sorry, No Internet Connection!";

class AdsManager : public SingletonX<AdsManager> {
public:
    // Handed to both networks when they start.
    bool PersonalizedAds = true;
    bool IsForFamily = false;
    bool TestAds = false;
    /// The primary network's application id.
    std::string AppID;
    /// This application's identifier in the app store (the `id` of RateUsLink).
    std::string ApplicationIdentifier = "com.example.motherrunner";

    /// Where the primary banner, the medium rectangle and the mediation banner are made.
    engine::AdPosition BannerPosition = engine::AdPosition::BottomCenter;
    engine::AdPosition MrecPosition = engine::AdPosition::BottomLeft;
    engine::AdPosition MediationBannerPosition = engine::AdPosition::BottomCenter;

    /// Web address of the privacy policy, opened from the splash and settings screens.
    std::string PrivacyPolicy;
    /// Web address of the studio's other games.
    std::string MoreGames;

    // Pacing, in game-time seconds since start.
    /// Interstitials shown towards the next app-open ad.
    int InterstitialCount = 0;
    /// No interstitial before this time. Set after every interstitial or rewarded attempt.
    float InterstitialTimer = 0.0f;
    /// Rewarded ads shown towards the next app-open ad.
    int RewardedCount = 0;
    /// No app-open ad before this time. 3 by default.
    float AppOpenTimer = 3.0f;
    /// Seconds between app-open ads. 5 by default.
    int NextAppOpenDelay = 5;

    /// Raised on the main thread when the primary or the mediation network has started. Kept
    /// per world, so a subscriber of an earlier run is not called.
    inline static engine::WorldLocal<engine::Event<>> PrimaryInitialized;
    inline static engine::WorldLocal<engine::Event<>> MediationInitialized;

    /// The device's memory in gigabytes with one decimal: megabytes / 102.4, rounded up, / 10
    /// (3072 MB gives 3.0, 2900 MB gives 2.9). Computed on the first call and kept for the run.
    /// Needs a current world.
    static float Ram();
    /// 2 GB or less: no particles, vibration, decoration or fog on this device.
    static bool IsLowMemoryDevice() { return Ram() <= 2.0f; }

    /// Asks for a rewarded ad. `UserReward` runs once, later, on the main thread, only when the
    /// reward is earned (a rewarded ad watched to its end, or the interstitial offered in its
    /// place closed). Without a connection or an ad the player sees a toast and it never runs.
    void ShowRewarded(std::function<void()> UserReward, const std::string& placementName);
    /// Shows an interstitial when one is due (NextInterstitialDelay after the last attempt) and
    /// an ad comes. `UserReward` may be empty; it runs only when an interstitial was shown and
    /// closed. With a callback and no ad, the player sees a toast.
    void ShowInterstitial(std::function<void()> UserReward, const std::string& placementName);
    /// The same without a callback, and from the primary network only.
    void ShowInterstitial_Static(const std::string& placementName);

    /// An app-open ad from the primary network, once game time is past AppOpenTimer; then
    /// AppOpenTimer moves NextAppOpenDelay on. Also runs when the game returns from pause.
    void ShowAppOpen();
    /// Puts the next app-open ad NextAppOpenDelay off from now.
    void ExtendAppOpenTime();
    /// Whether the primary network shows an app-open ad as soon as one loads.
    void SetAppOpenAutoShow(bool autoShow);

    /// Puts the next interstitial NextInterstitialDelay off from now.
    void ExtendInterstitialTime();
    /// The next interstitial may come at once.
    void ResetInterstitialTime();

    /// Shows the mediation banner when that network has started and its banner has loaded,
    /// else the primary one.
    void ShowBanner();
    /// Hides both banners.
    void HideBanner();
    /// Hides the mediation banner and throws the primary one away.
    void DestroyBanner();
    /// The primary network's medium rectangle.
    void ShowMREC();
    void HideMREC();
    void DestroyMREC();
    /// Moves the medium rectangle: a new position throws it away so that the next show makes
    /// it there. The same position changes nothing.
    void RepositionMREC(engine::AdPosition position);
    /// Hides both banners and the medium rectangle, remembering which were up.
    void HideAllBanners();
    /// Shows again those HideAllBanners took down.
    void ResumeAllBanners();

    /// Starts the ad services once per run: waits for the network (testing again every 15 s
    /// of real time), fetches the remote ad settings, starts the primary network, then, on a
    /// device big enough for it, the mediation network. Later calls do nothing.
    void Initialize_AdNetworks();
    /// Initialize_AdNetworks has run.
    bool initialized() const { return initialized_; }
    /// The mediation network has started and may serve.
    bool mediationStarted() const;

    /// Either network has an interstitial ready (nothing is requested) and one is due.
    bool HasInterstitial() const;
    /// Either network has a rewarded ad ready; nothing is requested.
    bool HasRewarded() const;
    /// An interstitial is due: game time is past InterstitialTimer.
    bool ReadyForNextInterstitial() const;
    /// The app store's page of this application.
    std::string RateUsLink() const;
    /// The mediation service's SDK key, from the ad settings.
    static std::string SdkKey();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    static void Reflect(engine::TypeBuilder<AdsManager>& t);

private:
    bool initialized_ = false;
    // What this manager asked to have on screen.
    bool primaryBannerShowing_ = false;
    bool mediationBannerShowing_ = false;
    bool mrecShowing_ = false;
    // What HideAllBanners took down.
    bool resumePrimaryBanner_ = false;
    bool resumeMediationBanner_ = false;
    bool resumeMrec_ = false;

    engine::Routine StartUp();
    void StartPrimary();
    void StartMediation();
    void InstallBannerHandOver();
    void OnViewLoaded(const engine::AdLoadResult& result);
    void CheckInterstitialCount();
    void RequestInterstitial(std::function<void()> onClosed, const std::string& placement, bool mediationAllowed);
    // Checks the connection, then lets `present` show the ad; `pingIsFine` is a good connection.
    void AfterConnectionCheck(std::function<void(AdsManager&, bool pingIsFine)> present);
    void PresentInterstitial(bool mediationFirst, std::function<void()> onClosed, std::string placement);
    void PresentRewarded(bool mediationFirst, std::function<void()> onReward, std::string placement);
    // A rewarded request that found no rewarded ad: an interstitial in its place, or a toast.
    void RewardOnInterstitial(std::function<void()> onReward, const std::string& placement);
    void ReportShown(engine::AdKind kind, engine::AdNetworkId network, const std::string& placement);
};

/// A scene button's way to a rewarded ad: CallRewardedAd asks for one under PlacementName and
/// invokes OnRewardComplete once it is earned.
class RewardedAdAdapter : public engine::Component {
public:
    std::string PlacementName;
    engine::SceneEvent OnRewardComplete;

    void CallRewardedAd();

    static void Reflect(engine::TypeBuilder<RewardedAdAdapter>& t);
};

/// Registers AdPosition, AdsManager and RewardedAdAdapter (idempotent).
void RegisterAdsTypes();

}  // namespace game
