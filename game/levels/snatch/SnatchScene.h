// What the snatch-run parts reach through the level controller: the crowd and the running
// player. Each look-up is null where the scene has no such part.
#pragma once

namespace engine {
class Collider;
class GameObject;
}

namespace game {

class CrowdManager;
class PlayerMovement;

namespace snatch {

/// The scene's crowd (the level controller's, else the first active one), or nullptr.
CrowdManager* Crowd();
/// The running player, or nullptr.
PlayerMovement* Player();
/// The level controller's main camera object, or nullptr.
engine::GameObject* MainCamera();
/// A collider whose object is tagged `tag`.
bool Tagged(const engine::Collider& other, const char* tag);

}  // namespace snatch
}  // namespace game
