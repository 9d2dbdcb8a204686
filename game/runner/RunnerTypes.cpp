// Type registration of game/runner.
#include "game/runner/RunnerTypes.h"

#include "engine/data/Reflection.h"
#include "game/core/CoreTypes.h"
#include "game/runner/Booster.h"
#include "game/runner/CamFollow.h"
#include "game/runner/ChangeRampWidth.h"
#include "game/runner/DrunkEffect.h"
#include "game/runner/ExtraPath.h"
#include "game/runner/FigurePose.h"
#include "game/runner/FinishLine.h"
#include "game/runner/FixedTouchField.h"
#include "game/runner/Hit.h"
#include "game/runner/HitableObj.h"
#include "game/runner/Hurdle.h"
#include "game/runner/InterectableButton.h"
#include "game/runner/MultiEnv.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RampRewards.h"
#include "game/services/ServiceTypes.h"

namespace game {

// The work sits in the initializer of a function-local static, which C++ runs exactly once, even
// if several threads call in together. Later calls find it done and return at once.
void RegisterRunnerTypes() {
    static const bool done = [] {
        RegisterCoreTypes();  // PlayerMovement inherits the fields of its core base
        RegisterServiceTypes();  // the cues name sound types
        // Each pair ties a name to a number, and a look-up by name returns that number: "Kill"
        // gives 1 for HurdleType. The numbers are written by hand, so a change to one of these
        // enums must be repeated here.
        engine::RegisterEnum<HurdleType>("HurdleType", {{"Stumble", 0}, {"Kill", 1}});
        engine::RegisterEnum<BoosterType>("BoosterType", {{"fast", 0}, {"slow", 1}});
        engine::RegisterEnum<PathSide_Enum>("PathSide_Enum", {{"Mid", 0}, {"Left", 1}, {"Right", 2}});
        engine::RegisterEnum<InterectableType>("InterectableType", {{"BoxingGlove", 0}, {"Gate", 1}});
        // The string is the name the component is registered under, separate from the C++ class
        // name. Renaming a class therefore does not rename its registration, and a new component
        // in this folder needs its own line here.
        engine::RegisterComponent<PlayerMovement>("PlayerMovement");
        engine::RegisterComponent<FixedTouchField>("FixedTouchField");
        engine::RegisterComponent<CamFollow>("CamFollow");
        engine::RegisterComponent<FigurePose>("FigurePose");
        engine::RegisterComponent<FinishLine>("FinishLine");
        engine::RegisterComponent<Hurdle>("Hurdle");
        engine::RegisterComponent<Booster>("Booster");
        engine::RegisterComponent<DrunkEffect>("DrunkEffect");
        engine::RegisterComponent<ChangeRampWidth>("ChangeRampWidth");
        engine::RegisterComponent<Hit>("Hit");
        engine::RegisterComponent<HitableObj>("HitableObj");
        engine::RegisterComponent<InterectableButton>("InterectableButton");
        engine::RegisterComponent<MultiEnv>("MultiEnv");
        engine::RegisterComponent<ExtraPath>("ExtraPath");
        // Its reward names (RampReward) are the meter's: RegisterMeterTypes registers them.
        engine::RegisterComponent<RampRewards>("RampRewards");
        // The value itself carries no meaning; the lambda returns something only so that the
        // static has a value to initialize.
        return true;
    }();
    (void)done;
}

}  // namespace game
