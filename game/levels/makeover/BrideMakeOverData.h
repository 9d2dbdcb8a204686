// The bride-makeover catalogue of a bride scene: dress items in five groups (skirts, hair styles,
// upper-body pieces, shoes, crowns). Each entry names the item as it lies on the track, the dress
// piece it puts on the bride, how far it moves the meter and whether it is a good or a bad pick.
// Touching an item swaps the bride's piece of that group for the item's, moves the meter, plays a
// cue, and 0.3 s later sets her walk from the meter: upright ("val" 0.2) at half full or more,
// slouching ("val" 0.4) below.
//
//   BrideMakeOverType   the group
//   BrideData           one catalogue entry
//   BrideMakeOverData   the catalogue; reached as GameManager.brideMakeOverData
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/LevelParts.h"
#include "game/meter/MeterTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class BridePickable;
class DressHolder;

enum class BrideMakeOverType {
    Skirt = 0,
    Hairs = 1,
    UpperBody = 2,
    Shoes = 3,
    Crown = 4,
};

struct BrideData {
    BrideMakeOverType type = BrideMakeOverType::Skirt;
    /// Good or bad pick: selects the cue.
    ItemType Itmetype = ItemType::Good;
    /// The item's template as it lies on the track.
    engine::Ref<BridePickable> pickable;
    /// The dress piece on the bride that the item shows.
    engine::Ref<engine::GameObject> CompatibleObj;
    /// The meter's change when it is picked (positive raises).
    float value = 0.0f;
    /// World units the spawned item floats above its spawner.
    float yOffset = 0.0f;

    /// Writes this entry's index `ind`, value, height and goodness into its item template.
    void UpdateME(int ind) const;
    /// The pick's meter change and cue: a curse for a bad pick; a puff over the bride and a
    /// chime for a good one.
    void OnUpdate() const;

    static void Reflect(engine::TypeBuilder<BrideData>& t);
};

class BrideMakeOverData : public BrideMakeOverDataBase {
public:
    using BrideMakeOverType = game::BrideMakeOverType;

    /// Seconds from a pick to the walk-style check (the meter's own move takes as long).
    static constexpr float kCheckDelay = 0.3f;
    /// Seconds the walk style takes to change.
    static constexpr float kWalkBlend = 1.0f;
    /// "val" of the upright and of the slouching walk.
    static constexpr float kGoodWalk = 0.2f;
    static constexpr float kBadWalk = 0.4f;

    // The groups; an entry's place in its array is its index within the group.
    std::vector<BrideData> Skirt;
    std::vector<BrideData> Hair;
    std::vector<BrideData> UpperBody;
    std::vector<BrideData> Shoes;
    std::vector<BrideData> Crown;

    /// The group's entries; null for a value outside the enumeration.
    const std::vector<BrideData>* Group(BrideMakeOverType type) const;
    /// The bride's dress holder, when dressUpd is one.
    DressHolder* Dress() const;

    /// Writes every entry's index, value, height and goodness into its item template.
    void UpdatePickables();
    /// The item template of entry `Index` of the group; null when there is no such entry.
    BridePickable* SpawnItem(BrideMakeOverType type, int Index) const;
    /// Hides the dress piece of every entry of the group.
    void DisableItems(BrideMakeOverType type);
    /// Hides the skirt, hair and upper-body pieces; shoes and crowns stay.
    void DisableItems();
    /// Dresses the bride with entry `Index` of the group: the group is cleared, the piece shown,
    /// the meter moved, the cue played and the walk check started. An index outside the group
    /// changes nothing.
    void UpdateItem(BrideMakeOverType type, int Index);
    /// The walk check, 0.3 s after a pick. Every pick starts its own.
    void FillBar();

    void Start() override;

    static void Reflect(engine::TypeBuilder<BrideMakeOverData>& t);

private:
    engine::Routine CheckWalk();
};

}  // namespace game
