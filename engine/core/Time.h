// Game time of the current world, read the way game code expects: Time::deltaTime() and so on.
// In a fixed step, deltaTime() is the fixed step.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;             // scaled seconds since the world began, at the frame's start
    double realtime = 0.0;         // unscaled seconds since start-up
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    int maxFixedStepsPerFrame = 5;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    /// Seconds the last frame took, scaled and capped at maximumDeltaTime (1/3 s).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    /// Seconds of one physics step (0.02 by default).
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Scaled seconds since the world began, at the start of this frame.
    static float time();
    static float fixedTime();
    /// Unscaled seconds since start-up.
    static float realtimeSinceStartup();
    static std::uint64_t frameCount();
    /// 1 is normal speed, 0 pauses scaled time (routines waiting on real time still run).
    static float timeScale();
    static void SetTimeScale(float scale);

    // Full-precision clocks, for schedulers that compare times over long sessions.
    static double timeAsDouble();
    static double realtimeAsDouble();
};

}  // namespace engine
