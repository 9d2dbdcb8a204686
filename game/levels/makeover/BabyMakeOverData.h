// The baby-makeover catalogue of a baby scene: outfit items for the baby in five groups
// (pyjamas, hair styles, tie bows, diapers, hats). Each entry names the item as it lies on the
// track, the piece it puts on the baby, how far it moves the meter and whether it is a good or a
// bad pick. Touching an item swaps the baby's piece of that group for the item's (pyjamas also
// take the diaper off), moves the meter, plays a cue, and 0.3 s later the baby walks when the
// meter is at least half full and crawls below.
//
//   BabyOutfitType     the group
//   BabyOutfitIndi     one catalogue entry
//   BabyMakeOverData   the catalogue; reached as GameManager.babyMakeOverData
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/meter/MeterTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class BabyOutfitPickable;

enum class BabyOutfitType {
    Pyjamas = 0,
    Hairs = 1,
    TieBows = 2,
    Diapers = 3,
    Hats = 4,
};

struct BabyOutfitIndi {
    BabyOutfitType type = BabyOutfitType::Pyjamas;
    /// Good or bad pick: selects the cue.
    ItemType Itmetype = ItemType::Good;
    /// The item's template as it lies on the track.
    engine::Ref<BabyOutfitPickable> PickableObj;
    /// The piece on the baby that the item shows.
    engine::Ref<engine::GameObject> Outfit;
    /// The meter's change when it is picked (positive raises).
    float value = 0.0f;

    /// Writes this entry's index `i`, value and goodness into its item template.
    void UpdateME(int i) const;
    /// The pick's meter change and cue: a grumble for a bad pick; a puff over the mother and a
    /// chime for a good one.
    void OnUpdate() const;

    static void Reflect(engine::TypeBuilder<BabyOutfitIndi>& t);
};

class BabyMakeOverData : public engine::Component {
public:
    /// Seconds from a pick to the walk check (the meter's own move takes as long).
    static constexpr float kCheckDelay = 0.3f;

    // The groups; an entry's place in its array is its index within the group.
    std::vector<BabyOutfitIndi> Pyjamas;
    std::vector<BabyOutfitIndi> Hairs;
    std::vector<BabyOutfitIndi> TieBows;
    std::vector<BabyOutfitIndi> Diapers;
    std::vector<BabyOutfitIndi> Hats;

    /// The group's entries; null for a value outside the enumeration.
    const std::vector<BabyOutfitIndi>* Group(BabyOutfitType type) const;

    /// Writes every entry's index, value and goodness into its item template.
    void UpdatePickables();
    /// The item template of entry `Index` of the group; null when there is no such entry.
    BabyOutfitPickable* SpawnItem(BabyOutfitType type, int Index) const;
    /// Hides the piece of every entry of the group.
    void DisableItems(BabyOutfitType type);
    /// Dresses the baby with entry `Index` of the group: the group is cleared (pyjamas clear the
    /// diapers too), the piece shown, the meter moved, the cue played and the walk check started.
    /// An entry the group does not have changes nothing.
    void UpdateItem(BabyOutfitType type, int Index);
    /// The walk check, 0.3 s after a pick: "Walk" on the baby at half full or more, "Crawl" below.
    /// Every pick starts its own.
    void FillBar();

    void Start() override;

    static void Reflect(engine::TypeBuilder<BabyMakeOverData>& t);

private:
    engine::Routine CheckWalk();
};

}  // namespace game
