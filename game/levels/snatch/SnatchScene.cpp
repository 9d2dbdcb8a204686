// Look-ups through the level controller.
#include "game/levels/snatch/SnatchScene.h"

#include "engine/physics/Collider.h"
#include "game/levels/snatch/CrowdManager.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerScene.h"

namespace game::snatch {

// Look-ups that pass null through: the crowd is narrowed with dynamic_cast, so a crowd of another
// type gives nullptr just as a missing one does, and callers must test the pointers they get.
CrowdManager* Crowd() { return dynamic_cast<CrowdManager*>(runner::Crowd()); }

PlayerMovement* Player() { return runner::Runner(); }

engine::GameObject* MainCamera() {
    const GameManager* manager = runner::Manager();
    return manager ? manager->MainCamera.get() : nullptr;
}

bool Tagged(const engine::Collider& other, const char* tag) { return other.gameObject().CompareTag(tag); }

}  // namespace game::snatch
