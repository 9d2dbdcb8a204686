// The ad operations gameplay calls, on the platform's ad-mediation service: a rewarded ad with a
// callback when the reward is earned, an interstitial between screens, the bottom banner, and
// the device's memory size that decides which costly effects run.
//
// Rewarded and interstitial requests prefer the mediation network when the connection is good
// and fall back to the primary one; a rewarded request with neither offers an interstitial in
// its place. Every answer reaches the game on the main thread, through the dispatcher.
//
//   AdsManager::Ram(), IsLowMemoryDevice()    memory in GB with one decimal, read once per run
//   Instance()                                the manager (one per run; survives scene loads)
//   ShowRewarded / ShowInterstitial            full-screen ads by placement name
//   ShowBanner / HideBanner                    the bottom banner
//   HasRewarded / HasInterstitial / ReadyForNextInterstitial
#pragma once

#include <functional>
#include <string>

#include "engine/core/WorldModule.h"
#include "engine/platform/AdSettings.h"
#include "game/ads/SingletonX.h"

namespace engine {
template <class C>
class TypeBuilder;
}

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
    /// Shows the mediation banner when it has loaded, else the primary one.
    void ShowBanner();
    /// Hides both banners.
    void HideBanner();

    /// Starts the networks' loading once per run: an interstitial and a rewarded ad are asked
    /// for (primary first, then mediation) so that the first requests find one ready. Later
    /// calls do nothing.
    void Initialize_AdNetworks();
    /// Initialize_AdNetworks has run.
    bool initialized() const { return initialized_; }

    /// Either network has an interstitial ready (nothing is requested) and one is due.
    bool HasInterstitial() const;
    /// Either network has a rewarded ad ready; nothing is requested.
    bool HasRewarded() const;
    /// An interstitial is due: game time is past InterstitialTimer.
    bool ReadyForNextInterstitial() const;

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<AdsManager>& t);

private:
    bool initialized_ = false;

    void CheckInterstitialCount();
    // The mediation network serves this device: over 2 GB, or from 1 GB when the remote
    // settings allow it on small devices.
    bool MediationServes() const;
    // Checks the connection, then lets `present` show the ad from the network to try first.
    void AfterConnectionCheck(std::function<void(AdsManager&, bool mediationFirst)> present);
    void PresentInterstitial(bool mediationFirst, std::function<void()> onClosed, std::string placement);
    void PresentRewarded(bool mediationFirst, std::function<void()> onReward, std::string placement);
    // A rewarded request that found no rewarded ad: an interstitial in its place, or a toast.
    void RewardOnInterstitial(std::function<void()> onReward, const std::string& placement);
    void ReportShown(engine::AdKind kind, engine::AdNetworkId network, const std::string& placement);
};

}  // namespace game
