// Type registration of game/levels/decor.
#include "game/levels/decor/DecorTypes.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/core/LevelKinds.h"
#include "game/levels/decor/ChairModel.h"
#include "game/levels/decor/DecoreReference.h"
#include "game/levels/decor/DecoreWall.h"
#include "game/levels/decor/Pickable_Decore.h"
#include "game/levels/decor/RoomDecorEnding.h"
#include "game/levels/decor/RoomDecorManager.h"
#include "game/levels/decor/RugMovemnt.h"
#include "game/meter/MeterTypes.h"

namespace game {
namespace {

// Connects the decor kinds and components to the engine's reflection and to the level flow. One
// table of names serves both the lookup in DecoreTypeName and the registration of the enumeration,
// so an entry's place must equal its enumerator's value. RegisterDecorTypes does the rest in one
// pass: the ending hook for room-decor levels, the structs and components, and two extra fields on
// GameManager.
constexpr const char* kTypeNames[] = {"Chairs", "Side_Decore", "Rug", "Sky", "Weather", "Decore", "FireWorks", "Special"};

}  // namespace

const char* DecoreTypeName(DecoreTypes type) {
    const int at = static_cast<int>(type);
    // The 8 is the table's length and recurs in the registration loop; a ninth kind needs both
    // raised, or its name reads as "". Value 7 gives "Special"; 8 and -1 give "".
    return at >= 0 && at < 8 ? kTypeNames[at] : "";
}

void RegisterDecorTypes() {
    // The lambda initialises a function-local static, so its body runs on the first call and later
    // calls skip it.
    static const bool done = [] {
        RegisterMeterTypes();  // goodness, the gate tables, the sky setter and the core bases
        LevelKinds::Register(LevelType::RoomDecor, [](GameManager& gm) {
            // The player is stopped before the ending starts; a scene lacking either part skips
            // that step.
            if (gm.Player) gm.Player->StopPlayer();
            if (gm.decorEnding) gm.decorEnding->InitEnding();
        });
        std::vector<std::pair<std::string, int>> kinds;
        // Pairs each name with its place: "Chairs" with 0, up to "Special" with 7.
        for (int i = 0; i < 8; ++i) kinds.emplace_back(kTypeNames[i], i);
        engine::RegisterEnum<DecoreTypes>("DecoreTypes", std::move(kinds));
        engine::RegisterStruct<DecoreReference::ObjData>("DecoreObjData");
        engine::RegisterStruct<DecoreReference::Pickable_Obj>("Pickable_Obj");
        engine::RegisterStruct<DecoreSides>("DecoreSides");
        engine::RegisterStruct<RugMovemnt::Data>("RugData");
        engine::RegisterComponent<DecoreReference>("DecoreReference");
        engine::RegisterComponent<DecoreWall>("DecoreWall");
        engine::RegisterComponent<Pickable_Decore>("Pickable_Decore");
        engine::RegisterComponent<RugMovemnt>("RugMovemnt");
        engine::RegisterComponent<ChairModel>("ChairModel");
        engine::RegisterComponent<DecorBoxe>("DecorBoxe");
        engine::RegisterComponent<RoomDecorManager>("RoomDecorManager");
        engine::RegisterComponent<RoomDecorEnding>("RoomDecorEnding");

        // The level controller's decor parts, which game/core knows only by name.
        engine::ExtendType<GameManager>([](engine::TypeBuilder<GameManager>& t) {
            t.Field("decoreRef", &GameManager::decoreRef).Field("roomDecor", &GameManager::roomDecor);
        });
        return true;
    }();
    (void)done;
}

}  // namespace game
