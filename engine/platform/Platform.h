// The platform services of a world: the save store, the main-loop dispatcher, analytics, ads,
// remote settings, the connection check, toast, vibrator, browser, memory and battery readings
// and the memory notices. Game code reaches them through Platform::Get() (the current world's)
// or World::Module<Platform>(), and Platform::Store() for the store.
//
// A fresh module holds in-memory, deterministic stand-ins fit for tests: a MemoryStore, a
// MemoryAnalytics, ads answered in game time by networks that always fill, a browser that only
// logs, 4096 MB of memory and an unknown battery. The program swaps in the real ones with
// RegisterPlatformServices (PlatformServices.h).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/WorldModule.h"
#include "engine/platform/AdService.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Battery.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Connection.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryNotices.h"
#include "engine/platform/RemoteSettings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Toast.h"
#include "engine/platform/Vibrator.h"

namespace engine {

class Platform final : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = ModuleSlot::Platform;
    /// Starts with the stand-ins above.
    explicit Platform(World& world);
    ~Platform() override;

    /// The current world's platform. Needs a current world.
    static Platform& Get();
    /// The current world's store: World::Current().Module<Platform>().store(). Needs a current
    /// world. Valid until that world's next SetStore.
    static KeyValueStore& Store();

    /// This world's store. The reference dies at the next SetStore.
    KeyValueStore& store() { return *store_; }
    /// Replaces the store; null puts back an empty MemoryStore.
    void SetStore(std::unique_ptr<KeyValueStore> store);

    /// Work posted here from any thread runs at the start of the next frame.
    Dispatcher& dispatcher() { return dispatcher_; }

    /// The reference dies at the next SetAnalytics.
    Analytics& analytics() { return *analytics_; }
    /// Replaces the sink; null puts back an empty MemoryAnalytics.
    void SetAnalytics(std::unique_ptr<Analytics> analytics);

    /// The reference dies at the next ConfigureAds.
    AdService& ads() { return *ads_; }
    /// Replaces the ad service with a fresh one: nothing loaded, answers on their way dropped.
    /// The presenter goes back to the built-in headless one.
    void ConfigureAds(const AdSettings& settings, std::uint64_t seed, AdTiming timing);

    Connection& connection() { return connection_; }
    RemoteSettings& remoteSettings() { return remoteSettings_; }
    Toast& toast() { return toast_; }
    Vibrator& vibrator() { return vibrator_; }
    Browser& browser() { return browser_; }
    SystemInfo& systemInfo() { return systemInfo_; }
    Battery& battery() { return battery_; }
    MemoryNotices& memoryNotices() { return memoryNotices_; }

    /// Unscaled seconds of this world: the clock of the ad service, toasts and pulses.
    double Now() const;

    /// Raises a requested low-memory notice, ticks the ad service, then runs the work other
    /// threads posted since the last frame.
    void FrameBegin() override;

private:
    // Declared first so that it outlives the dispatcher: jobs still queued when the world ends
    // are destroyed unrun, and what they captured may refer to the store.
    std::unique_ptr<KeyValueStore> store_;
    Dispatcher dispatcher_;
    // Everything below posts to the dispatcher, so it is declared after it and goes first.
    std::unique_ptr<Analytics> analytics_;
    Connection connection_;
    RemoteSettings remoteSettings_;
    Toast toast_;
    Vibrator vibrator_;
    Browser browser_;
    SystemInfo systemInfo_;
    Battery battery_;
    MemoryNotices memoryNotices_;
    std::unique_ptr<AdService> ads_;  // last: its worker stops before anything it reads goes
};

}  // namespace engine
