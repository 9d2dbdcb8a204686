// Costume changes, their effects and the stored look.
#include "game/meter/CoustumeController.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/core/GameData.h"
#include "game/meter/BarHandler.h"
#include "game/meter/MeterScene.h"
#include "game/runner/PlayerMovement.h"

namespace game {

void Coustume_Types::Active(bool action) const {
    for (const auto& part : Parts) SetShown(part, action);
}

void Coustume_Types::Reflect(engine::TypeBuilder<Coustume_Types>& t) { t.Field("Parts", &Coustume_Types::Parts); }

void Coustume::HideAll() const {
    for (const Coustume_Types& combination : Combinations) combination.Active(false);
}

// Two steps per activation: with two combinations she always shows the first; with three she
// goes 0, 2, 1, 0, ...
void Coustume::Active(bool action) {
    HideAll();
    const int n = static_cast<int>(Combinations.size());
    // Leaves before the modulo below, which would divide by zero for a costume without
    // combinations.
    if (n == 0) return;
    if (action) {
        // With three combinations and count 0: shows 0, stores 1, count 2; then shows 2, stores 0,
        // count 4; then shows 1, stores 2, count 6, which the last line turns back into 0.
        const int c = count;
        Combinations[static_cast<std::size_t>(c % n)].Active(true);
        GameData::SetMotherClothType((c + 1) % n);
        count = c + 2;
    }
    // Also runs when only hiding, but changes nothing about the next pick: a multiple of n and 0
    // select the same combination.
    if (count % n == 0) count = 0;
}

void Coustume::Active(bool action, int ind) {
    HideAll();
    // An index outside the list leaves the whole costume hidden. Unlike the other overload, this
    // one stores nothing and does not advance the counter.
    if (action && ind >= 0 && ind < static_cast<int>(Combinations.size()))
        Combinations[static_cast<std::size_t>(ind)].Active(true);
    if (ind == 0) count = 0;
}

void Coustume::Reflect(engine::TypeBuilder<Coustume>& t) {
    // Active is overloaded, so the cast is needed to choose the one-argument version for the name
    // exposed to data.
    t.Field("Combinations", &Coustume::Combinations)
        .Field("count", &Coustume::count)
        .Method("Active", static_cast<void (Coustume::*)(bool)>(&Coustume::Active));
}

void CoustumeData::Reflect(engine::TypeBuilder<CoustumeData>& t) {
    t.Field("cloth", &CoustumeData::cloth).Field("Name", &CoustumeData::Name).Field("OnUpdate", &CoustumeData::OnUpdate);
}

void CoustumeController::Start() {
    GameManager* manager = meter::Manager();
    // Without a manager or an open level, startIndex keeps the value it had from data.
    if (const LevelProperty* level = manager ? manager->CurrentLevel() : nullptr)
        startIndex = static_cast<int>(level->startingMother);
    if (getfromPrevious) {
        // index and previousIndex stay: the first change after a carried-over look is a rise.
        const int type = GameData::MotherType();
        const Coustume* cloth = Cloth(type);
        const int combinations = cloth ? static_cast<int>(cloth->Combinations.size()) : 0;
        // Shows the stored combination itself, which is the one after the last shown: a
        // two-combination costume that showed 0 continues with 1.
        ActiveWithCount(type, GameData::ReadInRange("MotherClothType", 0, 0, combinations - 1));
        return;
    }
    previousIndex = -1;
    Active(startIndex);
    // Making both equal means a later UpdatePlayer with the starting costume does nothing, while
    // from a start of 2 a change to 3 counts as a rise and one to 1 as a fall.
    index = previousIndex = startIndex;
}

// Null for an index outside Data and for an entry whose costume is unset, so callers must test the
// result.
Coustume* CoustumeController::Cloth(int i) const {
    if (i < 0 || i >= static_cast<int>(Data.size())) return nullptr;
    return Data[static_cast<std::size_t>(i)].cloth.get();
}

void CoustumeController::HideAll() const {
    for (const CoustumeData& entry : Data)
        if (Coustume* cloth = entry.cloth.get()) cloth->Active(false);
}

// Each call with a valid index advances that costume's combination counter, so showing the same
// costume twice can change its look. The label keeps its old text for -1 or an index outside Data.
void CoustumeController::Active(int i) {
    HideAll();
    if (i == -1) return;
    if (Coustume* cloth = Cloth(i)) cloth->Active(true);
    const BarHandler* bar = meter::Bar();
    if (engine::Text* label = bar ? bar->Name.get() : nullptr) {
        if (i >= 0 && i < static_cast<int>(Data.size())) label->text = Data[static_cast<std::size_t>(i)].Name;
    }
}

// Used for the carried-over look: the bar's label is left alone, and the counter moves only when
// combination 0 resets it.
void CoustumeController::ActiveWithCount(int i, int combination) {
    HideAll();
    if (i == -1) return;
    if (Coustume* cloth = Cloth(i)) cloth->Active(true, combination);
}

void CoustumeController::UpdatePlayer(int ind) {
    index = ind;
    // Returning here keeps a repeated grade from replaying the effects, firing the event again or
    // moving on to another combination.
    if (ind == previousIndex) return;
    const GameManager* manager = meter::Manager();
    const PlayerMovementBase* player = manager ? manager->Player.get() : nullptr;
    // Effects appear at the player, or at this object when there is none.
    const glm::vec3 at = player ? player->transform().position() : transform().position();
    // The direction comes from the old previousIndex, so it must be compared before being
    // overwritten below. A drop of several grades, such as 3 to 0, plays one fall.
    if (previousIndex < ind) {
        if (PlayerMovement* runner = meter::Runner()) runner->FlipMother();
        meter::Burst(ParticleType::ConfettiBlast, at + glm::vec3(0.0f, 1.0f, 0.0f));
        meter::PlaySound(SoundType::MomUpgrade, 1.0f);
    } else {
        meter::Burst(ParticleType::Poof, at + glm::vec3(0.0f, 1.5f, 0.0f));
        meter::PlaySound(SoundType::Curse1, 1.0f);
    }
    previousIndex = index;
    Active(index);
    // Fired once the new costume is visible, so a bound reaction acts on the changed look.
    if (index >= 0 && index < static_cast<int>(Data.size())) Data[static_cast<std::size_t>(index)].OnUpdate.Invoke();
    GameData::SetMotherType(index);
}

void CoustumeController::Reflect(engine::TypeBuilder<CoustumeController>& t) {
    t.Inherit<CoustumeControllerBase>()
        .Field("Data", &CoustumeController::Data)
        .Field("getfromPrevious", &CoustumeController::getfromPrevious)
        .Field("startIndex", &CoustumeController::startIndex)
        .Field("previousIndex", &CoustumeController::previousIndex)
        .Method("UpdatePlayer", &CoustumeController::UpdatePlayer)
        .Method("Active", &CoustumeController::Active);
}

}  // namespace game
