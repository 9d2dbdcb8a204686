// The pile of gift boxes on the mother's stroller in a room-decor level, reached as the level
// controller's roomDecor. Each decor gate she passes adds one box (its gate row's event calls
// AddBox with the furniture's index); the pile travels with her to the room at the end.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

/// One gift box; it stands for one piece of the room's furniture.
class DecorBoxe : public engine::Component {
public:
    /// Place in RoomDecorEnding.roomItems of the furniture this box reveals.
    int Index = 0;

    static void Reflect(engine::TypeBuilder<DecorBoxe>& t);
};

class RoomDecorManager : public engine::Component {
public:
    /// The box model.
    engine::Ref<DecorBoxe> GiftBox;
    /// Where the first box sits.
    engine::Ref<engine::GameObject> strollerPos;
    /// The pile, bottom first.
    std::vector<engine::Ref<DecorBoxe>> boxes;
    /// Working values of the stacking: the last box's place and one box height up.
    glm::vec3 PreviousBoxOffset{0.0f};
    glm::vec3 BoxOffset{0.0f};
    /// The box made last.
    engine::Ref<DecorBoxe> temp;

    /// Puts a new box for furniture `Index` on top of the pile (or on the stroller).
    void AddBox(int Index);

    static void Reflect(engine::TypeBuilder<RoomDecorManager>& t);
};

/// Height in world units of everything `object` and its children draw with meshes; 0 for none.
float RenderedHeight(engine::GameObject& object);

}  // namespace game
