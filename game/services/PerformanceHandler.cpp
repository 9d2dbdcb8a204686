// Quality, frame rate and resolution by device memory, battery and low-memory notices.
#include "game/services/PerformanceHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"

namespace game {
namespace {

// A battery at or below this charge, and not on a charger, starts the run on the low profile.
constexpr float kLowBattery = 0.15f;

// Kept in the world rather than in a static, so a new world begins with an unclaimed run.
PerformanceState& State() { return engine::World::Current().Module<PerformanceState>(); }

engine::RenderSettings& Settings() { return engine::World::Current().Module<engine::RenderSystem>().settings; }

}  // namespace

const std::array<PerformanceData, 6>& PerformanceHandler::Profiles() {
    // The row index is the result of MemoryClass, so rows and thresholds must change together.
    // Columns follow the member order of PerformanceData, with each pair as minimum, then normal.
    static const std::array<PerformanceData, 6> table = {{
        {0, 15.0f, false, {30.0f, 30.0f}, {0.5f, 0.6f}},
        {0, 15.0f, false, {30.0f, 30.0f}, {0.5f, 0.6f}},
        {0, 20.0f, false, {30.0f, 60.0f}, {0.6f, 0.7f}},
        {1, 30.0f, true, {30.0f, 60.0f}, {0.7f, 0.8f}},
        {2, 50.0f, true, {60.0f, 90.0f}, {0.8f, 1.0f}},
        {2, 50.0f, true, {60.0f, 90.0f}, {0.8f, 1.0f}},
    }};
    return table;
}

int PerformanceHandler::MemoryClass(int megabytes) {
    // The limits are inclusive and tested in rising order: 4096 gives 3, 4097 gives 4. Zero or a
    // negative size falls into class 0.
    if (megabytes <= 1024) return 0;
    if (megabytes <= 2048) return 1;
    if (megabytes <= 3072) return 2;
    if (megabytes <= 4096) return 3;
    if (megabytes <= 6144) return 4;
    return 5;
}

int PerformanceHandler::RamInGB() {
    const long long megabytes = engine::Platform::Get().systemInfo().SystemMemoryMb();
    // Adding 1023 before the division rounds up: 3500 MB gives 4523 / 1024 = 4. A size of zero or
    // less becomes 0 here and 1 after the clamp.
    const long long gigabytes = megabytes <= 0 ? 0 : (megabytes + 1023) / 1024;
    return static_cast<int>(std::clamp(gigabytes, 1LL, 8LL));
}

PerformanceData PerformanceHandler::CurrentProfile() { return State().CurrentProfile; }
bool PerformanceHandler::BatteryWasLow() { return State().BatteryWasLow; }
bool PerformanceHandler::hasInitialized() { return State().hasInitialized; }

void PerformanceHandler::Awake() {
    PerformanceState& state = State();
    // A later handler leaves with claimed_ still false, which makes its OnEnable and Start do
    // nothing should they run before the object is gone.
    if (state.hasInitialized) {
        if (!gameObject().isPendingDestroy()) engine::Destroy(&gameObject());
        return;
    }
    state.hasInitialized = true;
    claimed_ = true;
    // The root is what gets kept, so everything else below that root stays across scene loads as
    // well.
    engine::DontDestroyOnLoad(&transform().root()->gameObject());
}

void PerformanceHandler::OnEnable() {
    // Token 0 stands for no subscription; the check keeps a handler from subscribing twice.
    if (!claimed_ || lowMemoryToken_ != 0) return;
    // The callback holds a bare this pointer, so OnDisable has to unsubscribe before the component
    // goes away.
    lowMemoryToken_ =
        engine::Platform::Get().memoryNotices().lowMemory.Subscribe([this] { Application_lowMemory(); });
}

void PerformanceHandler::OnDisable() {
    if (lowMemoryToken_ == 0) return;
    engine::Platform::Get().memoryNotices().lowMemory.Unsubscribe(lowMemoryToken_);
    lowMemoryToken_ = 0;
}

void PerformanceHandler::Start() {
    if (!claimed_) return;
    const engine::ScreenSize screen = engine::World::Current().Module<engine::RenderSystem>().screenSize();
    DefaultResolution = glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height));

    engine::Platform& platform = engine::Platform::Get();
    PerformanceState& state = State();
    // MemoryClass returns 0 to 5, which stays inside the six rows. The row is copied into the
    // run's state, where Optimize_OnLowMemory reads its minimums later.
    state.CurrentProfile = Profiles()[static_cast<std::size_t>(MemoryClass(platform.systemInfo().SystemMemoryMb()))];
    const PerformanceData& profile = state.CurrentProfile;

    engine::RenderSettings& render = Settings();
    render.qualityLevel = profile.QualityIndex;
    const int normalRate = static_cast<int>(profile.MinMaxFramesRate.y);
    if (render.targetFrameRate != normalRate) render.targetFrameRate = normalRate;
    // For the two top rows the normal factor is 1.0, so this call changes nothing.
    SetResolutionFactor(profile.MinMaxTargetRes.y);
    // From here on low-memory notices take effect; Application_lowMemory ignores them earlier
    // because CurrentProfile would still hold its defaults.
    profileApplied_ = true;

    const engine::BatteryState battery = platform.battery().State();
    // A level of 0.15 off the charger counts as low, 0.16 does not, and neither does a reading of
    // exactly 0.
    state.BatteryWasLow = battery.level > 0.0f && battery.level <= kLowBattery && !battery.charging;
    if (state.BatteryWasLow) Optimize_OnLowMemory();
}

void PerformanceHandler::SetResolutionFactor(float factor) {
    // The native size stays the screen's; a factor of 1 keeps whatever is set.
    if (factor == 1.0f) return;
    Settings().resolutionFactor = factor;
}

void PerformanceHandler::Optimize_OnLowMemory() {
    engine::Platform::Get().memoryNotices().ReclaimMemory();
    const PerformanceData& profile = State().CurrentProfile;
    // The rate is set again on each call, while the resolution below is lowered once. On the 6 GB
    // row this means 90 to 60 frames per second and a factor of 1.0 to 0.8.
    Settings().targetFrameRate = static_cast<int>(profile.MinMaxFramesRate.x);
    if (ResAlreadyOptimzied) return;
    SetResolutionFactor(profile.MinMaxTargetRes.x);
    ResAlreadyOptimzied = true;
}

void PerformanceHandler::Application_lowMemory() {
    // Before the profile is chosen there is nothing to lower from.
    if (!profileApplied_) return;
    // Frames per second to a tenth; a zero frame time reads as infinitely fast.
    float estimate = std::trunc(1.0f / (engine::Time::unscaledDeltaTime() * 0.1f)) / 10.0f;
    // With a target of 30 the estimate is capped at 30 and cannot pass the test below, so the
    // notice does nothing. With a target of 60, a frame of about 20 ms reads as roughly 50 and
    // lowers the profile.
    if (Settings().targetFrameRate == 30) estimate = std::clamp(estimate, 0.0f, 30.0f);
    if (estimate > 30.0f) Optimize_OnLowMemory();
}

void PerformanceHandler::Reflect(engine::TypeBuilder<PerformanceHandler>& t) {
    t.Field("DefaultResolution", &PerformanceHandler::DefaultResolution)
        .Field("ResAlreadyOptimzied", &PerformanceHandler::ResAlreadyOptimzied)
        .Method("Optimize_OnLowMemory", &PerformanceHandler::Optimize_OnLowMemory)
        .Method("Application_lowMemory", &PerformanceHandler::Application_lowMemory);
}

}  // namespace game
