// A marker in a baby level's content that puts one copy of one catalogue outfit item on the
// track at its own place, raised by the item template's height, when the level loads (and again
// on every Spawn).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/levels/makeover/BabyMakeOverData.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class BabyOutfitSpawner : public engine::Component {
public:
    /// The group and the index within it of the item to place; set per level.
    BabyOutfitType type = BabyOutfitType::Pyjamas;
    int Index = 0;
    /// The copy it made, while it exists.
    engine::Ref<engine::GameObject> temp;

    /// Removes the copy made before, then copies the item under this marker with no rotation.
    /// An entry the catalogue does not have places nothing.
    void Spawn();
    /// Removes the copy at once.
    void Destroy();

    void Start() override;

    static void Reflect(engine::TypeBuilder<BabyOutfitSpawner>& t);
};

}  // namespace game
