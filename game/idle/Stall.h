// Base of every stall and reward pad of the idle market: the object that holds it, which the
// market controller shows or hides as a whole.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class Stall : public engine::Component {
public:
    /// Shown or hidden by the market controller; usually the stall's own root object.
    engine::Ref<engine::GameObject> Parent;

    static void Reflect(engine::TypeBuilder<Stall>& t);
};

}  // namespace game
