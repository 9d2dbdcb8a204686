// Small helpers of the service tests: components woken with their data already set, as the
// scene loader leaves them, and a scene change to an empty scene.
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

}  // namespace game::testing
