// A marker in a bride level's content that puts one copy of one catalogue item on the track at
// its own place, raised by the item's height, when the level loads (and again on every Spawn).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/levels/makeover/BrideMakeOverData.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class PickableHandlerBride : public engine::Component {
public:
    /// The group and the index within it of the item to place; set per level.
    BrideMakeOverType type = BrideMakeOverType::Skirt;
    int Index = 0;
    /// The copy it made, while it exists.
    engine::Ref<engine::GameObject> temp;

    /// Removes the copy made before, then copies the item under this marker with no rotation.
    /// An entry the catalogue does not have places nothing.
    void Spawn();
    /// Removes the copy at once.
    void Destroy();

    void Start() override;

    static void Reflect(engine::TypeBuilder<PickableHandlerBride>& t);
};

}  // namespace game
