// Test harness: a world with a fixed frame time and a seeded generator, stepped by frames or
// seconds or through a scene load, and a log capture for checking what was reported.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"

namespace engine::testing {

class TestWorld {
public:
    explicit TestWorld(std::uint64_t seed = 1, float frameSeconds = 1.0f / 60.0f);

    World& world() { return world_; }
    float frameSeconds() const { return frameSeconds_; }

    GameObject* Create(std::string name = "GameObject") { return world_.CreateObject(std::move(name)); }
    /// Runs `frames` frames of the fixed frame time.
    void Step(int frames = 1);
    /// Runs whole frames until at least `seconds` of game time have passed.
    void RunSeconds(float seconds);
    /// Loads a scene (by name or build index) and runs `frames` frames: the first loads it, the
    /// second runs its Start. False, failing the test, when it did not load.
    bool OpenScene(std::string_view nameOrIndex, int frames = 2);
    bool OpenScene(int buildIndex, int frames = 2);

private:
    World world_;
    float frameSeconds_;
};

/// Collects log messages while alive (and keeps them off stderr).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }
    bool Contains(std::string_view text) const;
    /// All messages joined by newlines, for failure output.
    std::string Joined() const;

private:
    std::vector<std::string> messages_;
    Log::Sink previous_;
};

}  // namespace engine::testing
