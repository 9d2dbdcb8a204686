// Type registration of game/meter.
#include "game/meter/MeterTypes.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/meter/BarHandler.h"
#include "game/meter/CoustumeController.h"
#include "game/meter/Gate.h"
#include "game/meter/GatesData.h"
#include "game/meter/GatesHandler.h"
#include "game/meter/IconHolder.h"
#include "game/meter/ItemSpin.h"
#include "game/meter/Mother.h"
#include "game/meter/Pickable.h"
#include "game/meter/PickableData.h"
#include "game/meter/SpawnObj.h"
#include "game/runner/RunnerTypes.h"

namespace game {

// Registers the meter's enums, row structs and components with the engine's reflection under fixed
// names. The order runs from the runner's types through enums and structs to components, and ends
// by adding two table fields to GameManager. The work sits in the initialiser of a local static,
// so it happens at the first call and later calls skip it. Nothing in it may call this function
// again, because re-entering the initialisation of a local static is undefined behaviour.
void RegisterMeterTypes() {
    static const bool done = [] {
        RegisterRunnerTypes();  // the costume controller inherits its core base's fields
        // The numbers repeat the enumerators' values by hand, here Good 0 and Bad 1 from
        // MeterTypes.h, so a change on one side must be made on the other as well.
        engine::RegisterEnum<ItemType>("ItemType", {{"Good", 0}, {"Bad", 1}});
        // The lower-case name follows the enumerator's own spelling. Names are plain text, so the
        // compiler does not notice a mismatch.
        engine::RegisterEnum<IconType>("IconType", {{"Positive", 0}, {"negative", 1}});
        // The type of Pickable's item, the key into its table; the default there is Carrot, 0.
        engine::RegisterEnum<PickableItems>("PickableItems", {{"Carrot", 0},
                                                              {"BabyMug", 1},
                                                              {"Controller", 2},
                                                              {"MilkBottle", 3},
                                                              {"Rifle", 4},
                                                              {"Alcohol", 5},
                                                              {"Doll", 6},
                                                              {"Phone", 7},
                                                              {"Guitar", 8},
                                                              {"Diaper", 9},
                                                              {"Teddybear", 10},
                                                              {"Pacifer", 11}});
        // Pickable's prop field has this type and starts as DanceProp, 0.
        engine::RegisterEnum<Prop>("Prop",
                                   {{"DanceProp", 0}, {"AlcoholProp", 1}, {"ToyProp", 2}, {"BabyPlaygroundProp", 3}});
        engine::RegisterEnum<RampReward>("RampReward",
                                         {{"Car", 0}, {"Wings", 1}, {"stairs", 2}, {"rocket", 3}, {"MotherWing", 4}});
        engine::RegisterEnum<ObjectType>("ObjectType", {{"Toy", 0}, {"Prop", 1}, {"RewardProp", 2}});
        // The keys of ordinary doors: FillOrdinary compares a row's pickable with the pair's two
        // keys, which start as Party, 0, and Work, 1.
        engine::RegisterEnum<GatePickable>("GatePickable", {{"Party", 0},
                                                            {"Work", 1},
                                                            {"Burger", 2},
                                                            {"Salad", 3},
                                                            {"Milk", 4},
                                                            {"Rum", 5},
                                                            {"Dance", 6},
                                                            {"Yoga", 7},
                                                            {"Weed", 8},
                                                            {"Wheat", 9},
                                                            {"Book", 10},
                                                            {"TV", 11},
                                                            {"Rain", 12},
                                                            {"Wind", 13}});
        // The keys of decor doors, a separate enum with overlapping numbers: 0 is Bed here but
        // Party above, so a bare number means nothing without its enum.
        engine::RegisterEnum<RoomDecorPickable>("RoomDecorPickable", {{"Bed", 0},
                                                                      {"Toilet", 1},
                                                                      {"ChessBoard", 2},
                                                                      {"Billiard", 3},
                                                                      {"Cabinet", 4},
                                                                      {"Carpet", 5},
                                                                      {"ComputerDesk", 6},
                                                                      {"FirePlace", 7},
                                                                      {"PaintTable", 8},
                                                                      {"Chair", 9}});

        // The entries of IconHolder's iconData list, registered ahead of the component that holds
        // them.
        engine::RegisterStruct<IconData>("IconData");
        engine::RegisterStruct<Coustume_Types>("Coustume_Types");
        engine::RegisterStruct<CoustumeData>("CoustumeData");
        engine::RegisterStruct<ObjData>("ObjData");
        engine::RegisterStruct<PropData>("PropData");
        engine::RegisterStruct<RampRewardData>("RampRewardData");
        engine::RegisterStruct<GateMainData>("GateMainData");  // before the rows that inherit it
        // The rows GatesHandler reads from the table's data list; GateDecorData, next, makes up
        // its decoreData list.
        engine::RegisterStruct<GateDataHolder>("GateDataHolder");
        engine::RegisterStruct<GateDecorData>("GateDecorData");

        // The strings are written apart from the C++ class names, so renaming a class does not
        // change the name it is registered under.
        engine::RegisterComponent<BarHandler>("BarHandler");
        engine::RegisterComponent<IconHolder>("IconHolder");
        engine::RegisterComponent<Coustume>("Coustume");
        engine::RegisterComponent<CoustumeController>("CoustumeController");
        engine::RegisterComponent<Mother>("Mother");
        engine::RegisterComponent<PickableData>("PickableData");
        engine::RegisterComponent<Pickable>("Pickable");
        engine::RegisterComponent<SpawnObj>("SpawnObj");
        engine::RegisterComponent<GatesData>("GatesData");
        engine::RegisterComponent<Gate>("Gate");
        // Its Reflect lists methods beside the fields, as those of IconHolder and Mother do, so a
        // method renamed in C++ needs its entry there changed too.
        engine::RegisterComponent<GatesHandler>("GatesHandler");
        engine::RegisterComponent<ItemSpin>("ItemSpin");

        // The level controller's tables, which game/core knows only by name.
        engine::ExtendType<GameManager>([](engine::TypeBuilder<GameManager>& t) {
            // Pickable takes its table from pickableData and GatesHandler from gatesData, so both
            // depend on these two fields being filled.
            t.Field("pickableData", &GameManager::pickableData).Field("gatesData", &GameManager::gatesData);
        });
        // The value carries no result; it only gives the static something to be initialised with.
        return true;
    }();
    (void)done;
}

}  // namespace game
