// An outfit item on a baby track: pyjamas, a hair style, a tie bow, a diaper or a hat. Its place
// in the catalogue is written into the template when the catalogue first runs, so every copy
// knows which piece it puts on the baby. Running through it dresses the baby and takes it away.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "game/levels/makeover/BabyMakeOverData.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class BabyOutfitPickable : public engine::Component {
public:
    /// Its group; set per template.
    BabyOutfitType type = BabyOutfitType::Pyjamas;
    // Copies of its catalogue entry, written by UpdateMe.
    int Index = 0;
    float value = 0.0f;
    /// World units a spawned copy floats above its spawner; set per template.
    float yOffset = 0.0f;
    ItemType condition = ItemType::Good;

    void UpdateMe(int i, float Value, ItemType t);

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<BabyOutfitPickable>& t);
};

}  // namespace game
