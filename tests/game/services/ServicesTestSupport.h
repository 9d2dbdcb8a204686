// Small helpers of the service tests: components woken with their data already set, as the
// scene loader leaves them, a scene change to an empty scene, and a clock that steps to chosen times.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

/// Adds a T to a new object named `name` and wakes it only after `setup` has filled it in.
template <class T>
T& AddWoken(engine::testing::TestWorld& tw, const std::string& name, const std::function<void(T&)>& setup = {}) {
    engine::GameObject* object = tw.Create(name);
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    if (setup) setup(*component);
    object->SetActive(true);
    return *component;
}

/// Opens an empty scene: everything outside the persistent scene goes.
inline void LoadEmptyScene(engine::testing::TestWorld& tw) {
    engine::SceneManager& scenes = tw.world().scenes();
    scenes.SetBuildList({"Empty"});
    scenes.SetSource([](const std::string&, std::string&) -> std::optional<engine::SceneBuilder> {
        return engine::SceneBuilder([](engine::Scene&, std::string&) { return true; });
    });
    scenes.LoadScene("Empty");
    tw.Step();
}

/// Steps a world's fixed frames up to chosen times counted from the clock's start, so that
/// values can be read at those times.
class StepClock {
public:
    explicit StepClock(engine::testing::TestWorld& tw) : tw_(tw) {}
    /// Runs frames until `seconds` have passed since the start (a frame that would end within
    /// half a frame of it counts as reaching it). Earlier times run nothing.
    void At(float seconds) {
        while (elapsed_ + tw_.frameSeconds() * 0.5f < seconds) {
            tw_.Step();
            elapsed_ += tw_.frameSeconds();
        }
    }
    void Restart() { elapsed_ = 0.0f; }

private:
    engine::testing::TestWorld& tw_;
    float elapsed_ = 0.0f;
};

}  // namespace game::testing
