// The idle market's calls into the app-wide managers; each is skipped when its manager is absent.
#include "game/idle/IdleServices.h"

#include <utility>

#include "engine/platform/Platform.h"
#include "game/ads/AdsManager.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"

namespace game::idle {

void ShowRewarded(std::function<void()> reward, const std::string& placement) {
    // Without an ads manager the reward is dropped and never runs, so a caller must not hold up
    // other work until it is called.
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewarded(std::move(reward), placement);
}

void ShowInterstitial(const std::string& placement) {
    // The empty first argument means no callback is passed, so the caller gets no word of when the
    // ad closes.
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial({}, placement);
}

// A static call, so unlike the ad functions above it needs no manager instance and has no null
// check.
float Ram() { return AdsManager::Ram(); }

void PlayUnlockSound() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::MomUpgrade, 1.0f);
}

void SpawnConfetti(const glm::vec3& position, const glm::vec3& scale) {
    if (ParticleManager* fx = ParticleManager::Instance.get())
        fx->spawnParticles(ParticleType::ConfettiBlast, position, glm::vec3(0.0f), nullptr, false, scale);
}

// Takes the pieces by value and moves them on, so a caller that passes a temporary avoids copying
// the strings.
void ReportExtras(std::vector<std::string> pieces) { engine::Platform::Get().analytics().Custom("Extras", std::move(pieces)); }

}  // namespace game::idle
