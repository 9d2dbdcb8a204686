// The idle market's calls into the platform services.
#include "game/idle/IdleServices.h"

#include <cmath>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/platform/Platform.h"
#include "game/core/GameData.h"

namespace game::idle {

void ShowRewarded(std::function<void()> reward, const std::string& placement) {
    (void)placement;
    engine::AdShowCallbacks callbacks;
    callbacks.onReward = std::move(reward);
    engine::Platform::Get().ads().Show(engine::AdKind::Rewarded, std::move(callbacks));
}

void ShowInterstitial(const std::string& placement) {
    (void)placement;
    engine::Platform::Get().ads().Show(engine::AdKind::Interstitial, {});
}

float Ram() {
    const int mb = engine::Platform::Get().systemInfo().SystemMemoryMb();
    return std::ceil(static_cast<float>(mb) / 102.4f) / 10.0f;
}

void PlayUnlockSound() { engine::Audio::Get().PlayOneShot("MomUpgrade", static_cast<float>(GameData::SoundVolume())); }

void SpawnConfetti(const glm::vec3& position, const glm::vec3& scale) {
    (void)position;
    (void)scale;
}

void ReportExtras(std::vector<std::string> pieces) { engine::Platform::Get().analytics().Custom("Extras", std::move(pieces)); }

}  // namespace game::idle
