// The camera the scene components turn to, follow and photograph: the level controller's main
// camera in a game scene, else the scene's camera tagged "MainCamera".
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"

namespace game {

/// Null when the scene has neither.
inline engine::GameObject* MainCameraObject() {
    if (GameManager* manager = GameManager::Instance.get())
        if (engine::GameObject* camera = manager->MainCamera.get()) return camera;
    engine::Camera* camera = engine::Camera::main();
    return camera ? &camera->gameObject() : nullptr;
}

}  // namespace game
