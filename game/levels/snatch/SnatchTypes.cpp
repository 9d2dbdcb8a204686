// Type registration of game/levels/snatch.
#include "game/levels/snatch/SnatchTypes.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/levels/snatch/CareerData.h"
#include "game/levels/snatch/CareerGate.h"
#include "game/levels/snatch/CareerPickable.h"
#include "game/levels/snatch/Civillian.h"
#include "game/levels/snatch/CrowdManager.h"
#include "game/levels/snatch/Emoji.h"
#include "game/levels/snatch/KissEnding.h"
#include "game/levels/snatch/NaughtySpawner.h"
#include "game/levels/snatch/SnatchProps.h"
#include "game/levels/snatch/WallBreak.h"
#include "game/core/LevelKinds.h"
#include "game/meter/MeterTypes.h"

namespace game {

// Makes the snatch-run and career code known to the engine in one pass: handlers for two level
// kinds, then enums, structs and components under their text names, and last some extra fields on
// GameManager. The work sits in the initialiser of a function-local static, so the first call does
// it and later calls return at once. Nothing inside that initialiser may call this function again,
// because re-entering a static's initialisation is undefined behaviour.
void RegisterSnatchTypes() {
    static const bool done = [] {
        // Must stay ahead of the rest: StealableToy has an ItemType field, and the last step here
        // extends GameManager, so both need to be registered already.
        RegisterMeterTypes();  // ItemType, the runner and the level controller
        // A snatch run passes false whatever the meter reads. The career handler calls
        // MeterBelowPass when it runs, not at registration, so it sees the meter as it stands at
        // that moment.
        LevelKinds::Register(LevelType::SnatchRun, [](GameManager& gm) { HandOverToStairs(gm, false); });
        // A career is only earned with the meter at 0.2 or more.
        LevelKinds::Register(LevelType::CareerSelection, [](GameManager& gm) { HandOverToStairs(gm, MeterBelowPass(gm)); });
        engine::RegisterEnum<civilType>("civilType", {{"Baby", 0}, {"DancingBaby", 1}});
        engine::RegisterEnum<stealItem>("stealItem", {{"None", 0}, {"Item", 1}});
        // The numbers are written out by hand, not taken from the enum, so a change to SnatchType
        // must be repeated here. For example, "BeachBall" has to stay 5 in both places.
        engine::RegisterEnum<SnatchType>("SnatchType", {{"BabyController", 0},
                                                        {"BabyBasketBall", 1},
                                                        {"BabyStacker", 2},
                                                        {"BabyDoll", 3},
                                                        {"Chicken", 4},
                                                        {"BeachBall", 5},
                                                        {"ToyBlocks", 6},
                                                        {"GiftBox", 7},
                                                        {"BabyMug", 8},
                                                        {"BabyCabinet", 9},
                                                        {"Carrot", 10},
                                                        {"Rifle", 11},
                                                        {"Alcohol", 12}});
        engine::RegisterStruct<BabyRunData>("BabyRunData");
        // Data refers to these values by the exact strings, so "Astranout" has to keep its
        // spelling here for existing data to match.
        engine::RegisterEnum<CareerType>("CareerType", {{"Football", 0}, {"Astranout", 1}, {"Police", 2}, {"Teacher", 3}});
        engine::RegisterStruct<Carrer>("Carrer");

        engine::RegisterComponent<Civillian>("Civillian");
        engine::RegisterComponent<CrowdManager>("CrowdManager");
        engine::RegisterComponent<Emoji>("Emoji");
        engine::RegisterComponent<SnatchData>("SnatchData");
        engine::RegisterComponent<NaughtySpawner>("NaughtySpawner");
        engine::RegisterComponent<StealableToy>("StealableToy");
        engine::RegisterComponent<ToyBlocks>("ToyBlocks");
        // StopWall has no fields and declares no Reflect of its own, unlike the two props before
        // it.
        engine::RegisterComponent<StopWall>("StopWall");
        engine::RegisterComponent<WallBreak>("WallBreak");
        engine::RegisterComponent<CareerData>("CareerData");
        engine::RegisterComponent<CareerGate>("CareerGate");
        engine::RegisterComponent<CarrerGateHandler>("CarrerGateHandler");
        engine::RegisterComponent<CareerPickable>("CareerPickable");
        engine::RegisterComponent<CareerSpawner>("CareerSpawner");
        engine::RegisterComponent<KissEnding>("KissEnding");

        // The level controller's parts from here, which game/core knows only by name.
        engine::ExtendType<GameManager>([](engine::TypeBuilder<GameManager>& t) {
            // These strings are the keys for the fields, and they are joined here because this
            // folder registers the types behind them.
            t.Field("crowd", &GameManager::crowd)
                .Field("snatchData", &GameManager::snatchData)
                .Field("careerData", &GameManager::careerData)
                .Field("kissEnding", &GameManager::kissEnding);
        });
        // The value carries no meaning; it just gives the static something to be initialised with.
        return true;
    }();
    (void)done;
}

}  // namespace game
