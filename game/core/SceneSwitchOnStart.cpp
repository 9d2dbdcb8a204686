// A timed scene switch.
#include "game/core/SceneSwitchOnStart.h"

#include "engine/data/Reflection.h"
#include "game/core/SceneHandler.h"

namespace game {

// Waits for the delay, then has SceneHandler open the idle or a game scene; OpenIdle is copied
// here, so later changes have no effect.
void SceneSwitchOnStart::Start() {
    StartRoutine(engine::Delay([openIdle = OpenIdle] { SceneHandler::SwitchScene(openIdle); }, delay));
}

void SceneSwitchOnStart::Reflect(engine::TypeBuilder<SceneSwitchOnStart>& t) {
    t.Field("OpenIdle", &SceneSwitchOnStart::OpenIdle).Field("delay", &SceneSwitchOnStart::delay);
}

}  // namespace game
