// How the simulated ad networks behave: whether each is reachable, how often it fills a
// request, how long a load takes, and how long each full-screen ad runs; and the mediation
// service's SDK key. Read from assets/ads.json; the command line overrides single values.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Banners and medium rectangles stay on screen beside the game; the others take the screen.
enum class AdKind { Banner, Interstitial, Rewarded, AppOpen, MediumRectangle };
enum class AdNetworkId { Primary, Mediation };
/// Where a banner or medium rectangle sits on the screen.
enum class AdPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

inline constexpr int kAdKindCount = 5;
inline constexpr int kAdNetworkCount = 2;

const char* AdKindName(AdKind kind);
const char* AdNetworkName(AdNetworkId network);
const char* AdPositionName(AdPosition position);
/// Interstitial, rewarded and app-open ads.
constexpr bool IsFullScreen(AdKind kind) {
    return kind == AdKind::Interstitial || kind == AdKind::Rewarded || kind == AdKind::AppOpen;
}

/// Length of the mediation service's SDK key.
inline constexpr std::size_t kSdkKeyLength = 86;
/// 86 ASCII letters and digits: the only keys the mediation service accepts.
bool IsValidSdkKey(std::string_view key);

struct AdNetworkSettings {
    bool reachable = true;
    float fillRate = 1.0f;            ///< chance 0..1 that a load gets an ad
    float loadLatencySeconds = 1.0f;  ///< from request to answer, seconds (0..60)
};

struct AdSettings {
    AdNetworkSettings primary;
    AdNetworkSettings mediation;
    /// How long each full-screen ad runs before it may be closed as watched, seconds.
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 15.0f;
    float appOpenSeconds = 5.0f;
    /// The mediation service's SDK key; the mediation network starts only with a valid one.
    std::string sdkKey;

    AdNetworkSettings& network(AdNetworkId id) { return id == AdNetworkId::Primary ? primary : mediation; }
    const AdNetworkSettings& network(AdNetworkId id) const { return id == AdNetworkId::Primary ? primary : mediation; }
    /// The running time of a full-screen kind; 0 for banners.
    float Seconds(AdKind kind) const;
};

/// Single values given on the command line; unset ones leave the file's value.
struct AdNetworkOverrides {
    std::optional<bool> reachable;
    std::optional<float> fillRate;
    std::optional<float> loadLatencySeconds;
};

struct AdOverrides {
    AdNetworkOverrides primary;
    AdNetworkOverrides mediation;
};

/// `settings` with the overrides applied (fill clamped to 0..1, latency to 0..60 s).
AdSettings ApplyAdOverrides(AdSettings settings, const AdOverrides& overrides);

/// Reads an ads.json file:
///   {"primary":   {"reachable": true, "fillRate": 1.0, "loadLatencySeconds": 1.0},
///    "mediation": {"reachable": true, "fillRate": 1.0, "loadLatencySeconds": 1.0},
///    "durations": {"interstitial": 5, "rewarded": 15, "appOpen": 5},
///    "sdkKey": "<86 letters and digits>"}
/// Every key is optional and keeps the default above. False, with `error` naming the file and
/// the key, for a file that is missing, not JSON, has an unknown key or a value of the wrong
/// type or out of range; `settings` is then untouched.
bool LoadAdSettings(const std::filesystem::path& file, AdSettings& settings, std::string& error);

}  // namespace engine
