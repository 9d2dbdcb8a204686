// Start-up of the real platform services for the program: analytics in the data folder, the ad
// networks from assets/ads.json, remote-setting defaults, the device's memory and battery, the
// browser and the SIGUSR1 low-memory notice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/platform/AdSettings.h"
#include "engine/platform/Battery.h"
#include "engine/platform/Connection.h"

namespace engine {

class World;

/// Values the command line fixes; unset ones come from files and the machine.
struct PlatformOverrides {
    AdOverrides ads;
    std::optional<int> deviceMemoryMb;            ///< --device-memory MB
    std::optional<BatteryState> battery;          ///< a fixed battery instead of sysfs
    std::optional<ConnectionQuality> connection;  ///< instead of what the networks imply
};

struct PlatformSetup {
    /// analytics.jsonl goes here; empty keeps analytics in memory for this run.
    std::filesystem::path dataFolder;
    /// Holds ads.json and remote_settings.json; a missing or broken file is reported and the
    /// built-in defaults are used.
    std::filesystem::path assetsFolder;
    /// Headless: ad latency counted in game time (the same frames on every run) and a browser
    /// that only logs. Otherwise real-time latency and xdg-open.
    bool headless = false;
    /// Seeds the ad networks' fill draws.
    std::uint64_t seed = 1;
    PlatformOverrides overrides;
};

/// Installs the services into `world`'s Platform module. Never fails: problems are logged.
/// The connection is None when neither ad network is reachable, else Good, unless overridden.
void RegisterPlatformServices(World& world, const PlatformSetup& setup);

}  // namespace engine
