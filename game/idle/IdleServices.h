// What the idle market asks of the app-wide services: ads with their placements, the device
// memory, the unlock sound, confetti and the Extras analytics events. Kept in one place so that
// the market's rules read the same whichever service answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game::idle {

/// A rewarded ad; `reward` runs later on the main thread, only when it was earned.
void ShowRewarded(std::function<void()> reward, const std::string& placement);
/// An interstitial if one is due; nobody waits for it.
void ShowInterstitial(const std::string& placement);
/// Device memory in gigabytes with one decimal.
float Ram();
/// The unlock cue of a stall.
void PlayUnlockSound();
/// The confetti burst of an opening or an upgrade.
void SpawnConfetti(const glm::vec3& position, const glm::vec3& scale);
/// A custom analytics event of kind Extras.
void ReportExtras(std::vector<std::string> pieces);

}  // namespace game::idle
