// Type registration of game/services and game/ads.
#include "game/services/ServiceTypes.h"

#include "engine/data/Reflection.h"
#include "engine/render/RenderSystem.h"
#include "game/ads/AdsManager.h"
#include "game/services/ParticleManager.h"
#include "game/services/SoundManager.h"

namespace game {

void RegisterServiceTypes() {
    static const bool done = [] {
        // The effect templates hold particle systems.
        engine::RegisterRenderTypes();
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
        engine::RegisterEnum<ParticleType>("ParticleType", {{"HeartStream", 0},
                                                            {"Poof", 1},
                                                            {"HeartBrook", 2},
                                                            {"ConfettiBlast", 3},
                                                            {"Rain", 4},
                                                            {"Wind", 5}});
        engine::RegisterStruct<SoundClass>("SoundClass");
        engine::RegisterStruct<ParticleClass>("ParticleClass");
        engine::RegisterComponent<SoundManager>("SoundManager");
        engine::RegisterComponent<ParticleManager>("ParticleManager");
        // The service template holds the ads manager.
        RegisterAdsTypes();
        return true;
    }();
    (void)done;
}

}  // namespace game
