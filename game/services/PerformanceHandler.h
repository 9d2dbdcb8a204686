// The device's performance profile: once per run, picks a row of the profile table by the
// device's memory, applies its render quality, frame-rate target and resolution factor, and
// lowers frame rate and resolution when the battery is low or the system runs short of memory.
//
//   PerformanceHandler::CurrentProfile()   the row chosen for this run
//   PerformanceHandler::RamInGB()          whole gigabytes, 1..8
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/WorldModule.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

/// One row of the profile table.
struct PerformanceData {
    /// Render quality level, 0..2.
    int QualityIndex = 0;
    /// Metres. Kept with the profile; nothing reads it.
    float CamFarClipPlane = 15.0f;
    /// Kept with the profile; nothing reads it.
    bool ObjectShouldRotate = false;
    /// (minimum, normal) frames per second.
    glm::vec2 MinMaxFramesRate{30.0f, 30.0f};
    /// (minimum, normal) fraction of the native screen size the scene renders at.
    glm::vec2 MinMaxTargetRes{0.5f, 0.6f};
};

/// What one run decided (one run is one world): the chosen row, whether the battery was low at
/// start, and whether a handler has claimed the run.
class PerformanceState final : public engine::WorldModule {
public:
    explicit PerformanceState(engine::World& world) : WorldModule(world) {}
    PerformanceData CurrentProfile;
    bool BatteryWasLow = false;
    bool hasInitialized = false;
};

class PerformanceHandler : public engine::Component {
public:
    /// The profile table by memory class: up to 1, 2, 3, 4, 6 GB, and more.
    static const std::array<PerformanceData, 6>& Profiles();
    /// Memory class of a device with `megabytes` of memory: <= 1024 gives 0, <= 2048 1,
    /// <= 3072 2, <= 4096 3, <= 6144 4, more 5.
    static int MemoryClass(int megabytes);
    /// The device's memory in whole gigabytes, rounded up and kept within 1..8. Needs a current world.
    static int RamInGB();

    /// This run's row; table row 0 until a handler has run. Need a current world.
    static PerformanceData CurrentProfile();
    static bool BatteryWasLow();
    static bool hasInitialized();

    /// The screen's size in pixels when the handler first ran.
    glm::vec2 DefaultResolution{0.0f};
    /// The resolution has been lowered to the minimum once already.
    bool ResAlreadyOptimzied = false;

    /// Frees what nothing uses and drops to the minimum frame rate; the first time, also to the
    /// minimum resolution.
    void Optimize_OnLowMemory();
    /// The platform's low-memory notice: lowers the profile unless the game already runs at
    /// 30 frames per second or slower.
    void Application_lowMemory();

    /// The first handler of the run keeps its object across scene loads; later ones go.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<PerformanceHandler>& t);

private:
    void SetResolutionFactor(float factor);

    bool claimed_ = false;
    bool profileApplied_ = false;
    engine::Event<>::Token lowMemoryToken_ = 0;
};

}  // namespace game
