// Type registration of game/core.
#include "game/core/CoreTypes.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "game/core/FixedTouchFieldBase.h"
#include "game/core/GameManager.h"
#include "game/core/LevelParts.h"
#include "game/core/LevelProperty.h"
#include "game/core/SceneFader.h"
#include "game/core/SceneSwitchOnStart.h"
#include "game/core/TakeScreenShot.h"

namespace game {

// The string is the name the data layer knows the field by, written apart from the C++ member.
// Renaming the member leaves the string as it was, and changing the string changes what data has
// to call the field.
void CoustumeControllerBase::Reflect(engine::TypeBuilder<CoustumeControllerBase>& t) {
    t.Field("index", &CoustumeControllerBase::index);
}

void PlayerMovementBase::Reflect(engine::TypeBuilder<PlayerMovementBase>& t) {
    t.Field("TempStop", &PlayerMovementBase::TempStop)
        .Field("PrincessAnim", &PlayerMovementBase::PrincessAnim)
        .Field("ElectricTrail", &PlayerMovementBase::ElectricTrail)
        .Field("motherCoustume", &PlayerMovementBase::motherCoustume);
}

void BrideMakeOverDataBase::Reflect(engine::TypeBuilder<BrideMakeOverDataBase>& t) {
    t.Field("dressUpd", &BrideMakeOverDataBase::dressUpd);
}

// The work sits in the initialiser of a function-local static, which C++ runs once, on the first
// call, even if several threads arrive together. Later calls find `done` set and register nothing
// twice.
void RegisterCoreTypes() {
    static const bool done = [] {
        engine::RegisterEnum<LevelType>("LevelType", {{"BrideMakeOver", 0},
                                                      {"WeddingMakeOver", 1},
                                                      {"BabyRaise", 2},
                                                      {"SnatchRun", 3},
                                                      {"CareerSelection", 4},
                                                      {"BabyMakeOver", 5},
                                                      {"RoomDecor", 6},
                                                      {"GemStack", 7},
                                                      {"CrownStack", 8}});
        // The numbers repeat the enumerators of ClothCatergory by hand, so a grade added or moved
        // there has to be changed here as well. GameData::MotherType also takes its range from
        // Evil and Angel.
        engine::RegisterEnum<ClothCatergory>(
            "ClothCatergory", {{"Evil", 0}, {"Bad", 1}, {"Neutral", 2}, {"Good", 3}, {"Angel", 4}});
        // The bases' fields, for the components that derive from them to inherit.
        engine::RegisterStruct<CoustumeControllerBase>("CoustumeControllerBase");
        engine::RegisterStruct<PlayerMovementBase>("PlayerMovementBase");
        engine::RegisterStruct<BrideMakeOverDataBase>("BrideMakeOverDataBase");
        engine::RegisterComponent<LevelProperty>("LevelProperty");
        engine::RegisterComponent<GameManager>("GameManager");
        engine::RegisterComponent<SceneFader>("SceneFader");
        engine::RegisterComponent<SceneSwitchOnStart>("SceneSwitchOnStart");
        engine::RegisterComponent<FixedTouchFieldBase>("FixedTouchFieldBase");
        engine::RegisterComponent<TakeScreenShot>("TakeScreenShot");
        // The value carries no meaning: it only gives the static something to hold, so that the
        // lambda runs once.
        return true;
    }();
    (void)done;
}

}  // namespace game
