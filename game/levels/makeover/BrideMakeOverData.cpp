// The catalogue, the dressing of the bride and her walk check.
#include "game/levels/makeover/BrideMakeOverData.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/levels/makeover/BridePickable.h"
#include "game/levels/makeover/DressHolder.h"
#include "game/levels/makeover/OutfitPick.h"
#include "game/meter/MeterScene.h"

namespace game {
namespace {

// Turns a picked dress item into a change on the bride, the meter and her walk. Start first writes
// each entry's position and values into its item template; a touched copy later hands its group
// and index back to UpdateItem. UpdateItem swaps the shown piece, triggers the cue and starts the
// CheckWalk routine, which waits before it reads the meter and blends the animator's "val". Group
// and Dress are the lookups behind this, and both can return null.
engine::Animator* BrideAnimator() {
    const GameManager* manager = meter::Manager();
    const PlayerMovementBase* player = manager ? manager->Player.get() : nullptr;
    return player ? player->PrincessAnim.get() : nullptr;
}

}  // namespace

void BrideData::UpdateME(int ind) const {
    // An entry without a template is skipped but still takes up its index, so the entries after it
    // keep their numbers.
    if (BridePickable* item = pickable.get()) item->UpdateMe(ind, value, yOffset, Itmetype);
}

void BrideData::OnUpdate() const { makeover::PickCue(value, Itmetype, SoundType::Curse1); }

void BrideData::Reflect(engine::TypeBuilder<BrideData>& t) {
    t.Field("type", &BrideData::type)
        .Field("Itmetype", &BrideData::Itmetype)
        .Field("pickable", &BrideData::pickable)
        .Field("CompatibleObj", &BrideData::CompatibleObj)
        .Field("value", &BrideData::value)
        .Field("yOffset", &BrideData::yOffset);
}

// The pointer leads into this object's own vector, so it must not be kept past a change to that
// array or the life of the catalogue.
const std::vector<BrideData>* BrideMakeOverData::Group(BrideMakeOverType type) const {
    switch (type) {
        case BrideMakeOverType::Skirt: return &Skirt;
        case BrideMakeOverType::Hairs: return &Hair;
        case BrideMakeOverType::UpperBody: return &UpperBody;
        case BrideMakeOverType::Shoes: return &Shoes;
        case BrideMakeOverType::Crown: return &Crown;
    }
    return nullptr;
}

// Null both when dressUpd is empty and when it holds some other class; UpdateItem then skips the
// clearing and still shows the piece.
DressHolder* BrideMakeOverData::Dress() const { return dynamic_cast<DressHolder*>(dressUpd.get()); }

void BrideMakeOverData::UpdatePickables() {
    // The index is the position in the array: the third entry of Shoes gets 2. After reordering a
    // group, run this again, or the templates keep pointing at the old places.
    for (const std::vector<BrideData>* group : {&Skirt, &Hair, &UpperBody, &Shoes, &Crown})
        for (std::size_t i = 0; i < group->size(); ++i) (*group)[i].UpdateME(static_cast<int>(i));
}

BridePickable* BrideMakeOverData::SpawnItem(BrideMakeOverType type, int Index) const {
    const BrideData* entry = makeover::EntryAt(Group(type), Index);
    return entry ? entry->pickable.get() : nullptr;
}

void BrideMakeOverData::DisableItems(BrideMakeOverType type) {
    if (const std::vector<BrideData>* group = Group(type))
        for (const BrideData& entry : *group) SetShown(entry.CompatibleObj, false);
}

void BrideMakeOverData::DisableItems() {
    // Each pass calls the overload that takes a group, not this function again.
    for (BrideMakeOverType type : {BrideMakeOverType::Skirt, BrideMakeOverType::Hairs, BrideMakeOverType::UpperBody})
        DisableItems(type);
}

void BrideMakeOverData::UpdateItem(BrideMakeOverType type, int Index) {
    const BrideData* entry = makeover::EntryAt(Group(type), Index);
    // Indices come from the templates and the level data; a wrong one must not dress her at all.
    if (!entry) return;
    // The clearing must come before SetShown below, because the new piece is itself in the
    // holder's list and would be hidden again. BridePickable has already hidden the catalogue's
    // pieces by then, but DressHolder::AutoDress calls straight in here and relies on this step
    // alone.
    if (DressHolder* dress = Dress()) {
        switch (type) {
            case BrideMakeOverType::Skirt: dress->DisableAllSkirt(); break;
            case BrideMakeOverType::Hairs: dress->DisableAllHairs(); break;
            case BrideMakeOverType::UpperBody: dress->DisableAllUpperBody(); break;
            case BrideMakeOverType::Shoes: dress->DisableAllShoes(); break;
            case BrideMakeOverType::Crown: dress->DisableAllCrowns(); break;
        }
    }
    SetShown(entry->CompatibleObj, true);
    // The pick's meter change is issued before FillBar, whose delayed check is meant to see its
    // result.
    entry->OnUpdate();
    FillBar();
}

void BrideMakeOverData::FillBar() { StartRoutine(CheckWalk()); }

engine::Routine BrideMakeOverData::CheckWalk() {
    co_await engine::Wait{kCheckDelay};
    // The meter and the animator are both looked up after the wait, so the check uses the state at
    // that moment. Two picks 0.1 s apart give two checks 0.1 s apart, each with its own reading.
    const bool good = makeover::MeterAtLeastHalf();
    if (engine::Animator* anim = BrideAnimator()) {
        // The blend outlives this routine by up to a second, so its callbacks hold a Ref and test
        // it at each call instead of keeping the raw pointer.
        const engine::Ref<engine::Animator> bride(anim);
        engine::Tweens::DoFloat(
            bride, [bride] { return bride ? bride->GetFloat("val") : 0.0f; },
            [bride](float v) {
                if (bride) bride->SetFloat("val", v);
            },
            good ? kGoodWalk : kBadWalk, kWalkBlend);
    }
    // Depends on the meter alone: it sounds after every check at half or more, even if she was
    // already walking upright or has no animator.
    if (good) meter::PlaySound(SoundType::MomUpgrade, 1.0f);
}

void BrideMakeOverData::Start() {
    UpdatePickables();
    // Sets the opening walk directly, with no wait, blend or sound.
    if (engine::Animator* anim = BrideAnimator()) anim->SetFloat("val", makeover::MeterAtLeastHalf() ? kGoodWalk : kBadWalk);
}

void BrideMakeOverData::Reflect(engine::TypeBuilder<BrideMakeOverData>& t) {
    t.Inherit<BrideMakeOverDataBase>()
        .Field("Skirt", &BrideMakeOverData::Skirt)
        .Field("Hair", &BrideMakeOverData::Hair)
        .Field("UpperBody", &BrideMakeOverData::UpperBody)
        .Field("Shoes", &BrideMakeOverData::Shoes)
        .Field("Crown", &BrideMakeOverData::Crown)
        .Method("UpdatePickables", &BrideMakeOverData::UpdatePickables)
        .Method("DisableItems", static_cast<void (BrideMakeOverData::*)()>(&BrideMakeOverData::DisableItems))
        .Method("FillBar", &BrideMakeOverData::FillBar);
}

}  // namespace game
