// The catalogue, the dressing of the baby and its walk check.
#include "game/levels/makeover/BabyMakeOverData.h"

#include "engine/data/Reflection.h"
#include "game/levels/makeover/BabyOutfitPickable.h"
#include "game/levels/makeover/OutfitPick.h"
#include "game/meter/MeterScene.h"
#include "game/runner/PlayerMovement.h"

namespace game {

// Links the items on the track with the pieces on the baby. At Start the catalogue writes each
// entry's index, value and goodness into its item template, and a touched item later hands its
// group and index back to UpdateItem. That swaps the visible piece, moves the meter through the
// entry's OnUpdate and starts a delayed check that picks the baby's way of moving. The index is
// the entry's place in its array, so templates and arrays must agree.
void BabyOutfitIndi::UpdateME(int i) const {
    if (BabyOutfitPickable* item = PickableObj.get()) item->UpdateMe(i, value, Itmetype);
}

void BabyOutfitIndi::OnUpdate() const { makeover::PickCue(value, Itmetype, SoundType::Curse4); }

void BabyOutfitIndi::Reflect(engine::TypeBuilder<BabyOutfitIndi>& t) {
    t.Field("type", &BabyOutfitIndi::type)
        .Field("Itmetype", &BabyOutfitIndi::Itmetype)
        .Field("PickableObj", &BabyOutfitIndi::PickableObj)
        .Field("Outfit", &BabyOutfitIndi::Outfit)
        .Field("value", &BabyOutfitIndi::value);
}

const std::vector<BabyOutfitIndi>* BabyMakeOverData::Group(BabyOutfitType type) const {
    switch (type) {
        case BabyOutfitType::Pyjamas: return &Pyjamas;
        case BabyOutfitType::Hairs: return &Hairs;
        case BabyOutfitType::TieBows: return &TieBows;
        case BabyOutfitType::Diapers: return &Diapers;
        case BabyOutfitType::Hats: return &Hats;
    }
    // Reached only by a number cast to the enumeration that names no group; callers must expect
    // null.
    return nullptr;
}

// If two entries share one template, the later one wins, in the order of this list.
void BabyMakeOverData::UpdatePickables() {
    for (const std::vector<BabyOutfitIndi>* group : {&Pyjamas, &Hairs, &TieBows, &Diapers, &Hats})
        for (std::size_t i = 0; i < group->size(); ++i) (*group)[i].UpdateME(static_cast<int>(i));
}

BabyOutfitPickable* BabyMakeOverData::SpawnItem(BabyOutfitType type, int Index) const {
    const BabyOutfitIndi* entry = makeover::EntryAt(Group(type), Index);
    return entry ? entry->PickableObj.get() : nullptr;
}

void BabyMakeOverData::DisableItems(BabyOutfitType type) {
    // Hides the whole group instead of tracking the current piece, so a piece the scene shows from
    // the start goes too.
    if (const std::vector<BabyOutfitIndi>* group = Group(type))
        for (const BabyOutfitIndi& entry : *group) SetShown(entry.Outfit, false);
}

void BabyMakeOverData::UpdateItem(BabyOutfitType type, int Index) {
    const BabyOutfitIndi* entry = makeover::EntryAt(Group(type), Index);
    // Indices come from the templates and the level data; a wrong one must not dress the baby at all.
    if (!entry) return;
    // Must come before the piece is shown, since the chosen entry belongs to the group and would
    // be hidden again.
    DisableItems(type);
    // Pyjamas go on over the diaper; a diaper leaves the pyjamas on.
    if (type == BabyOutfitType::Pyjamas) DisableItems(BabyOutfitType::Diapers);
    SetShown(entry->Outfit, true);
    entry->OnUpdate();
    // Started after the meter's change, so the check sees this pick's effect.
    FillBar();
}

void BabyMakeOverData::FillBar() { StartRoutine(CheckWalk()); }

engine::Routine BabyMakeOverData::CheckWalk() {
    co_await engine::Wait{kCheckDelay};
    // Read after the wait, not at the pick: picks at 0 and 0.1 s are checked at 0.3 and 0.4 s,
    // each against the meter of that moment.
    const bool good = makeover::MeterAtLeastHalf();
    const PlayerMovement* runner = meter::Runner();
    if (engine::Animator* baby = runner ? runner->BabyAnim.get() : nullptr) baby->SetTrigger(good ? "Walk" : "Crawl");
    // Played at each check that finds the meter at half or more, even if the baby was already
    // walking or there is no animator.
    if (good) meter::PlaySound(SoundType::MomUpgrade, 1.0f);
}

// Copies take their index from the template, so this has to run before items are spawned from it.
void BabyMakeOverData::Start() { UpdatePickables(); }

void BabyMakeOverData::Reflect(engine::TypeBuilder<BabyMakeOverData>& t) {
    t.Field("Pyjamas", &BabyMakeOverData::Pyjamas)
        .Field("Hairs", &BabyMakeOverData::Hairs)
        .Field("TieBows", &BabyMakeOverData::TieBows)
        .Field("Diapers", &BabyMakeOverData::Diapers)
        .Field("Hats", &BabyMakeOverData::Hats)
        .Method("UpdatePickables", &BabyMakeOverData::UpdatePickables)
        .Method("FillBar", &BabyMakeOverData::FillBar);
}

}  // namespace game
