// Type registration of game/endings/stairs.
#include "game/endings/stairs/StairsTypes.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/endings/stairs/ArrowSwing.h"
#include "game/endings/stairs/DialNeedle.h"
#include "game/endings/stairs/DoorSwing.h"
#include "game/endings/stairs/EndingSpin.h"
#include "game/endings/stairs/StairPoint.h"
#include "game/endings/stairs/Stairs.h"
#include "game/endings/stairs/StairsEnding.h"
#include "game/endings/stairs/StairsGate.h"
#include "game/endings/stairs/VirtualCamera.h"
#include "game/runner/RunnerTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/services/SetColor.h"

namespace game {

void RegisterStairsTypes() {
    // A function-local static is initialised once, so the lambda runs on the first call and later
    // calls skip straight past it. Nothing called from the lambda may call RegisterStairsTypes
    // again: re-entering a static's initialiser while it runs is undefined behaviour.
    static const bool done = [] {
        RegisterRunnerTypes();  // the climb follows the runner's paths
        RegisterServiceTypes();
        // The string is the name the type is registered under. It is separate from the C++ name,
        // so renaming a class does not change it.
        engine::RegisterComponent<SetColor>("SetColor");
        engine::RegisterStruct<stairsData>("stairsData");
        engine::RegisterComponent<Stairs>("Stairs");
        engine::RegisterComponent<StairPoint>("StairPoint");
        engine::RegisterComponent<ArrowSwing>("ArrowSwing");
        engine::RegisterComponent<DialNeedle>("DialNeedle");
        engine::RegisterComponent<EndingSpin>("EndingSpin");
        engine::RegisterComponent<StairsGate>("StairsGate");
        engine::RegisterComponent<VirtualCamera>("VirtualCamera");
        engine::RegisterComponent<DoorSwing>("DoorSwing");
        engine::RegisterComponent<StairsEnding>("StairsEnding");
        // The level controller knows the spin panel only by name.
        engine::ExtendType<GameManager>(
            [](engine::TypeBuilder<GameManager>& t) { t.Field("endingSpinPanel", &GameManager::endingSpinPanel); });
        // The value is not used for anything; it gives the static something to be initialised
        // with, which is what makes the body run only once.
        return true;
    }();
    (void)done;
}

}  // namespace game
