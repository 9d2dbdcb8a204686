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

engine::Platform& Services() { return engine::Platform::Get(); }

float Now() { return engine::Time::time(); }

// Pacing from the remote ad settings; the fallbacks match the shipped defaults.
float NextInterstitialDelay() { return Services().remoteSettings().GetFloat("NextInterstitialDelay", 30.0f); }
int AppOpenAfterXInterstitials() { return Services().remoteSettings().GetInt("AppOpenAfterXInterstitials", 2); }
int AppOpenAfterXRewarded() { return Services().remoteSettings().GetInt("AppOpenAfterXRewarded", 2); }
bool ShowMediationOn2GB() { return Services().remoteSettings().GetBool("ShowMediationOn2GB", false); }

void ReportRewardExchange(const char* outcome, const std::string& placement) {
    Services().analytics().Report(engine::CustomEvent{"Extras", {"RewardExchange", outcome}, {}, {{"placement", placement}}});
}

}  // namespace

float AdsManager::Ram() {
    RamCache& cache = engine::World::Current().Module<RamCache>();
    if (cache.RamSize != -1.0f) return cache.RamSize;
    // mb / 102.4 is mb * 10 / 1024; whole numbers keep the rounding exact (2048 MB is 2.0, not 2.1).
    const long long megabytes = Services().systemInfo().SystemMemoryMb();
    const long long tenths = (megabytes * 10 + 1023) / 1024;
    cache.RamSize = static_cast<float>(tenths) / 10.0f;
    return cache.RamSize;
}

void AdsManager::Awake() { ClaimInstance(); }

void AdsManager::OnDestroy() { ReleaseInstance(); }

void AdsManager::Initialize_AdNetworks() {
    if (initialized_) return;
    initialized_ = true;
    Services().ads().Load(engine::AdKind::Interstitial);
    Services().ads().Load(engine::AdKind::Rewarded);
}

bool AdsManager::MediationServes() const {
    const float ram = Ram();
    return ram > 2.0f || (ram >= 1.0f && ShowMediationOn2GB());
}

bool AdsManager::HasInterstitial() const {
    return Services().ads().IsReady(engine::AdKind::Interstitial) && ReadyForNextInterstitial();
}

bool AdsManager::HasRewarded() const { return Services().ads().IsReady(engine::AdKind::Rewarded); }

bool AdsManager::ReadyForNextInterstitial() const { return Now() > InterstitialTimer; }

// Every few interstitials the count starts over; in between, an app-open ad waits a little.
void AdsManager::CheckInterstitialCount() {
    if (!HasInterstitial()) return;
    if (++InterstitialCount > AppOpenAfterXInterstitials())
        InterstitialCount = 0;
    else
        AppOpenTimer = Now() + static_cast<float>(NextAppOpenDelay);
}

void AdsManager::ShowInterstitial(std::function<void()> UserReward, const std::string& placementName) {
    CheckInterstitialCount();
    if (Now() <= InterstitialTimer) return;
    AfterConnectionCheck([reward = std::move(UserReward), placementName](AdsManager& manager, bool mediationFirst) mutable {
        manager.PresentInterstitial(mediationFirst, std::move(reward), placementName);
    });
}

void AdsManager::AfterConnectionCheck(std::function<void(AdsManager&, bool mediationFirst)> present) {
    engine::Ref<AdsManager> self(this);
    Services().connection().Check([self, present = std::move(present)](engine::ConnectionQuality quality) mutable {
        AdsManager* manager = self.get();
        if (!manager) return;
        manager->InterstitialTimer = Now() + NextInterstitialDelay();
        const bool pingIsFine = quality == engine::ConnectionQuality::Good;
        present(*manager, pingIsFine && manager->MediationServes());
    });
}

void AdsManager::PresentInterstitial(bool mediationFirst, std::function<void()> onClosed, std::string placement) {
    const engine::AdNetworkId network = mediationFirst ? engine::AdNetworkId::Mediation : engine::AdNetworkId::Primary;
    engine::Ref<AdsManager> self(this);
    engine::AdShowCallbacks callbacks;
    callbacks.onClosed = [self, network, onClosed, placement](bool) {
        if (AdsManager* manager = self.get()) manager->ReportShown(engine::AdKind::Interstitial, network, placement);
        if (onClosed) onClosed();
    };
    callbacks.onFailed = [self, mediationFirst, onClosed, placement](engine::AdFailure) mutable {
        AdsManager* manager = self.get();
        if (!manager) return;
        if (mediationFirst)
            manager->PresentInterstitial(false, std::move(onClosed), std::move(placement));
        else if (onClosed)
            Services().toast().Show(kNoVideoToast);
    };
    Services().ads().Show(network, engine::AdKind::Interstitial, std::move(callbacks));
}

void AdsManager::ShowRewarded(std::function<void()> UserReward, const std::string& placementName) {
    ReportRewardExchange("Reward_Requested", placementName);
    if (!Services().connection().reachable()) {
        Services().toast().Show(kNoInternetToast);
        ReportRewardExchange("NoAd", placementName);
        return;
    }
    if (HasRewarded()) {
        if (++RewardedCount > AppOpenAfterXRewarded())
            RewardedCount = 0;
        else
            AppOpenTimer = Now() + static_cast<float>(NextAppOpenDelay);
    }
    AfterConnectionCheck([reward = std::move(UserReward), placementName](AdsManager& manager, bool mediationFirst) mutable {
        manager.PresentRewarded(mediationFirst, std::move(reward), placementName);
    });
}

void AdsManager::PresentRewarded(bool mediationFirst, std::function<void()> onReward, std::string placement) {
    const engine::AdNetworkId network = mediationFirst ? engine::AdNetworkId::Mediation : engine::AdNetworkId::Primary;
    engine::Ref<AdsManager> self(this);
    engine::AdShowCallbacks callbacks;
    // The service calls it at most once, and only for an ad watched to its end.
    callbacks.onReward = onReward;
    callbacks.onClosed = [self, network, placement](bool) {
        if (AdsManager* manager = self.get()) manager->ReportShown(engine::AdKind::Rewarded, network, placement);
    };
    callbacks.onFailed = [self, mediationFirst, onReward, placement](engine::AdFailure) mutable {
        AdsManager* manager = self.get();
        if (!manager) return;
        if (mediationFirst)
            manager->PresentRewarded(false, std::move(onReward), std::move(placement));
        else
            manager->RewardOnInterstitial(std::move(onReward), placement);
    };
    Services().ads().Show(network, engine::AdKind::Rewarded, std::move(callbacks));
}

void AdsManager::RewardOnInterstitial(std::function<void()> onReward, const std::string& placement) {
    if (!Services().ads().IsReady(engine::AdKind::Interstitial)) {
        Services().toast().Show(kNoVideoToast);
        ReportRewardExchange("NoAd", placement);
        return;
    }
    // The spacing would refuse an interstitial right after this rewarded attempt.
    InterstitialTimer = 0.0f;
    ShowInterstitial(std::move(onReward), "Reward_" + placement);
    ReportRewardExchange("Reward_on_Inter", placement);
}

// The ad's placement goes with the record of every full-screen ad that was on screen.
void AdsManager::ReportShown(engine::AdKind kind, engine::AdNetworkId network, const std::string& placement) {
    Services().analytics().Report(
        engine::CustomEvent{"Ads", {engine::AdKindName(kind), placement}, {}, {{"network", engine::AdNetworkName(network)}}});
}

void AdsManager::ShowBanner() {
    engine::AdService& ads = Services().ads();
    if (MediationServes() && ads.IsReady(engine::AdNetworkId::Mediation, engine::AdKind::Banner))
        ads.ShowBanner(engine::AdNetworkId::Mediation);
    else
        ads.ShowBanner(engine::AdNetworkId::Primary);
}

void AdsManager::HideBanner() {
    Services().ads().HideBanner(engine::AdNetworkId::Mediation);
    Services().ads().HideBanner(engine::AdNetworkId::Primary);
}

void AdsManager::Reflect(engine::TypeBuilder<AdsManager>& t) {
    t.Field("PrivacyPolicy", &AdsManager::PrivacyPolicy)
        .Field("MoreGames", &AdsManager::MoreGames)
        .Field("InterstitialCount", &AdsManager::InterstitialCount)
        .Field("InterstitialTimer", &AdsManager::InterstitialTimer)
        .Field("RewardedCount", &AdsManager::RewardedCount)
        .Field("AppOpenTimer", &AdsManager::AppOpenTimer)
        .Field("NextAppOpenDelay", &AdsManager::NextAppOpenDelay)
        .Method("ShowBanner", &AdsManager::ShowBanner)
        .Method("HideBanner", &AdsManager::HideBanner);
}

}  // namespace game
