// The program's platform start-up.
#include "engine/platform/PlatformServices.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/JsonLinesAnalytics.h"
#include "engine/platform/Platform.h"

namespace engine {

// Configures the world's Platform in one pass, from files, the machine and the overrides in the
// setup. Ad settings are settled first, because the connection quality is derived from them and
// the new ad service is built from them. A failed load is logged and start-up carries on with
// defaults.
void RegisterPlatformServices(World& world, const PlatformSetup& setup) {
    Platform& platform = world.Module<Platform>();
    std::string error;

    if (!setup.dataFolder.empty())
        platform.SetAnalytics(std::make_unique<JsonLinesAnalytics>(setup.dataFolder, [&platform] { return platform.Now(); }));

    AdSettings ads;
    if (!LoadAdSettings(setup.assetsFolder / "ads.json", ads, error)) {
        Log::Error(error + "; using the built-in ad settings");
        // Starts again from the built-in values, so nothing a failed load may have written is
        // kept.
        ads = AdSettings{};
    }
    ads = ApplyAdOverrides(ads, setup.overrides.ads);
    // Computed after the overrides, so a network they switch off no longer counts. With primary
    // unreachable and mediation reachable the result is Good, unless the setup fixes a quality.
    const bool anyNetwork = ads.primary.reachable || ads.mediation.reachable;
    platform.connection().SetQuality(setup.overrides.connection.value_or(anyNetwork ? ConnectionQuality::Good
                                                                                    : ConnectionQuality::None));
    platform.ConfigureAds(ads, setup.seed, setup.headless ? AdTiming::GameTime : AdTiming::RealTime);

    if (!platform.remoteSettings().LoadDefaults(setup.assetsFolder / "remote_settings.json", error))
        Log::Error(error + "; remote settings fall back to each caller's default");

    platform.systemInfo() = setup.overrides.deviceMemoryMb ? SystemInfo::Fixed(*setup.overrides.deviceMemoryMb)
                                                           : SystemInfo::FromProc();
    platform.battery() = setup.overrides.battery ? Battery::Fixed(*setup.overrides.battery) : Battery::FromSysfs();
    platform.browser().SetLauncher(setup.headless ? Browser::LogOnlyLauncher : Browser::SpawnLauncher);
    MemoryNotices::InstallSignalHandler();
}

}  // namespace engine
