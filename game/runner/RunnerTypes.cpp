// Type registration of game/runner.
#include "game/runner/RunnerTypes.h"

#include "engine/data/Reflection.h"
#include "game/core/CoreTypes.h"
#include "game/runner/CamFollow.h"
#include "game/runner/FigurePose.h"
#include "game/runner/FixedTouchField.h"
#include "game/runner/PlayerMovement.h"
#include "game/services/ServiceTypes.h"

namespace game {

void RegisterRunnerTypes() {
    static const bool done = [] {
        RegisterCoreTypes();  // PlayerMovement inherits the fields of its core base
        RegisterServiceTypes();  // the cues name sound types
        engine::RegisterComponent<PlayerMovement>("PlayerMovement");
        engine::RegisterComponent<FixedTouchField>("FixedTouchField");
        engine::RegisterComponent<CamFollow>("CamFollow");
        engine::RegisterComponent<FigurePose>("FigurePose");
        return true;
    }();
    (void)done;
}

}  // namespace game
