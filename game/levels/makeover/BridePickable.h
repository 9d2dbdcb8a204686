// A dress item on a bride track: a skirt, a hair style, an upper-body piece, shoes or a crown.
// Its place in the catalogue is written into the template when the catalogue first runs, so every
// copy knows which piece it puts on the bride. Running through it dresses her and takes it away.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "game/levels/makeover/BrideMakeOverData.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class BridePickable : public engine::Component {
public:
    /// Its group; set per template.
    BrideMakeOverType type = BrideMakeOverType::Skirt;
    // Copies of its catalogue entry, written by UpdateMe.
    int Index = 0;
    float value = 0.0f;
    /// World units it floats above its spawner.
    float yOffset = 0.0f;
    ItemType condition = ItemType::Good;

    void UpdateMe(int i, float Value, float y, ItemType t);

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<BridePickable>& t);
};

}  // namespace game
