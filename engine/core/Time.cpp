// Time accessors over the current world's clock.
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {
namespace {
// Reads and adjusts the clock of the current world; each accessor goes through State(), which
// looks the world up afresh, so no clock is cached here.
TimeState& State() { return World::Current().time(); }
}  // namespace

float Time::deltaTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return State().smoothDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
// Zero or a negative step becomes 0.0001 seconds.
void Time::SetFixedDeltaTime(float seconds) { State().fixedDeltaTime = std::max(seconds, 0.0001f); }
// Near 100000 seconds a float moves in steps of about 0.008, which is why the routine scheduler
// compares timeAsDouble() instead.
float Time::time() { return static_cast<float>(State().time); }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtime); }
std::uint64_t Time::frameCount() { return State().frameCount; }
float Time::timeScale() { return State().timeScale; }
// A negative scale becomes 0, so it cannot turn scaled time backwards.
void Time::SetTimeScale(float scale) { State().timeScale = std::max(scale, 0.0f); }
double Time::timeAsDouble() { return State().time; }
double Time::realtimeAsDouble() { return State().realtime; }

}  // namespace engine
