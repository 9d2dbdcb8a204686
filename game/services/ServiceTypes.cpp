// Type registration of game/services and game/ads.
#include "game/services/ServiceTypes.h"

#include "engine/data/Reflection.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/ads/AdsManager.h"
#include "game/services/AnimationHandler.h"
#include "game/services/EnableWithDelay.h"
#include "game/services/ItemFollow.h"
#include "game/services/LookAt.h"
#include "game/services/ParticleManager.h"
#include "game/services/PerformanceHandler.h"
#include "game/services/SoundManager.h"

namespace game {

// Makes the service and ad types known to the data layer under their scene names, once per process
// however often it is called. The work sits in the initializer of a function-local static, which
// the language runs a single time, even with several threads calling. The engine's render, tween
// and interface types go first, then the enums and structs, each ahead of the component in this
// module that uses it. A new component with its own enum or struct should keep to that order.
void RegisterServiceTypes() {
    static const bool done = [] {
        // The effect templates hold particle systems.
        engine::RegisterRenderTypes();
        // The animations hold curves and point at interface parts.
        engine::RegisterTweenTypes();
        engine::RegisterUiTypes();
        // Each name is paired with its number by hand, so a change to the enum has to be repeated
        // here.
        engine::RegisterEnum<SoundType>("SoundType", {{"ButtonClick", 0},
                                                      {"Win", 1},
                                                      {"Fail", 2},
                                                      {"BG", 3},
                                                      {"Pick1", 4},
                                                      {"Pick2", 5},
                                                      {"Pick3", 6},
                                                      {"Pick4", 7},
                                                      {"Curse1", 8},
                                                      {"Curse2", 9},
                                                      {"Curse3", 10},
                                                      {"Curse4", 11},
                                                      {"BabyCrying", 12},
                                                      {"MomUpgrade", 13}});
        // The numbers match the enumerators in ParticleManager.h, HeartStream 0 to Wind 5. An
        // effect added there needs a line here before scene data can name it.
        engine::RegisterEnum<ParticleType>("ParticleType", {{"HeartStream", 0},
                                                            {"Poof", 1},
                                                            {"HeartBrook", 2},
                                                            {"ConfettiBlast", 3},
                                                            {"Rain", 4},
                                                            {"Wind", 5}});
        engine::RegisterStruct<SoundClass>("SoundClass");
        // Registered ahead of ParticleManager, whose particleData is a list of these, and after
        // ParticleType, which its Type field holds.
        engine::RegisterStruct<ParticleClass>("ParticleClass");
        engine::RegisterComponent<SoundManager>("SoundManager");
        engine::RegisterComponent<ParticleManager>("ParticleManager");
        // The service template holds the ads manager.
        RegisterAdsTypes();
        engine::RegisterComponent<PerformanceHandler>("PerformanceHandler");
        // The spelling "fadenOut" follows the enumerator, lower-case first letter included.
        engine::RegisterEnum<AnimationType>("AnimationType", {{"Enter", 0},
                                                              {"Fade", 1},
                                                              {"Close", 2},
                                                              {"UpgradingArrow", 3},
                                                              {"Patrol", 4},
                                                              {"Fill", 5},
                                                              {"fadenOut", 6}});
        engine::RegisterComponent<AnimationHandler>("AnimationHandler");
        // Precedes EnableWithDelay, whose list is made of these steps.
        engine::RegisterStruct<ObjectsToShow>("ObjectsToShow");
        engine::RegisterComponent<EnableWithDelay>("EnableWithDelay");
        engine::RegisterComponent<EnableLater>("EnableLater");
        engine::RegisterComponent<LookAt>("LookAt");
        engine::RegisterComponent<ItemFollow>("ItemFollow");
        // The value carries no meaning; it only gives the static something to hold, so that the
        // lambda runs as its initializer.
        return true;
    }();
    (void)done;
}

}  // namespace game
