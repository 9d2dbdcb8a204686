// The camera the scene components turn to, follow and photograph: the scene's camera tagged
// "MainCamera" (in a game scene, the one the level controller names as its main camera).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

/// Null when the scene has none.
inline engine::GameObject* MainCameraObject() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? &camera->gameObject() : nullptr;
}

}  // namespace game
