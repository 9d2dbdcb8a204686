// Platform module: owns the services and runs their per-frame work at the start of each frame.
#include "engine/platform/Platform.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/platform/MemoryStore.h"

namespace engine {

Platform::Platform(World& world)
    : WorldModule(world),
      store_(std::make_unique<MemoryStore>()),
      analytics_(std::make_unique<MemoryAnalytics>()),
      connection_(dispatcher_),
      toast_([this] { return Now(); }),
      vibrator_([this] { return Now(); }),
      systemInfo_(SystemInfo::Fixed(SystemInfo::kUnknownMemoryMb)),
      battery_(Battery::Fixed({})) {
    ConfigureAds(AdSettings{}, 1, AdTiming::GameTime);
}

Platform::~Platform() = default;

Platform& Platform::Get() { return World::Current().Module<Platform>(); }

KeyValueStore& Platform::Store() { return Get().store(); }

void Platform::SetStore(std::unique_ptr<KeyValueStore> store) {
    store_ = store ? std::move(store) : std::make_unique<MemoryStore>();
}

void Platform::SetAnalytics(std::unique_ptr<Analytics> analytics) {
    analytics_ = analytics ? std::move(analytics) : std::make_unique<MemoryAnalytics>();
}

void Platform::ConfigureAds(const AdSettings& settings, std::uint64_t seed, AdTiming timing) {
    ads_.reset();  // the old worker stops before the new one starts
    ads_ = std::make_unique<AdService>(settings, dispatcher_, connection_, [this] { return Now(); }, seed, timing);
}

double Platform::Now() const { return world().time().realtime; }

void Platform::FrameBegin() {
    // The drain comes last, so whatever the two calls before it post to the dispatcher is already
    // queued and runs this frame.
    memoryNotices_.Poll();
    ads_->Update();
    dispatcher_.Drain();
}

}  // namespace engine
