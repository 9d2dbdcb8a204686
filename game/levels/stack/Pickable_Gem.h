// The trigger of a gem level's track objects: a loose gem that joins the line, and the machines,
// gates and obstacles that act on each gem of the line passing through them. The runner and every
// gem of her line carry the "Player" tag; a gate only changes gems, never her body.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

/// What a gem level's trigger does.
enum class PickableType {
    IncreaseGem = 0,    ///< this gem joins the line
    Crush = 1,          ///< breaks off the mud; the crusher presses
    Diamond_Shape = 2,  ///< cuts the raw stone into a diamond
    ChangeColor = 3,    ///< paints the diamond newColor
    Hurdle = 4,         ///< the runner is knocked back and the line loses its front gem
    Shine = 5,          ///< polishes the diamond
    RandomColor = 6,    ///< paints the diamond a colour of the line's palette
};

class Pickable_Gem : public engine::Component {
public:
    PickableType PickType = PickableType::IncreaseGem;
    /// Hide after acting (gem joins and obstacles never hide). False by default.
    bool canDestroy = false;
    /// Hide only the first child instead of the whole object. False by default.
    bool DestroyChild = false;
    /// Colour of a ChangeColor gate; white by default.
    glm::vec4 newColor{1.0f};
    /// Its trigger; the object's own collider when unset.
    engine::Ref<engine::Collider> _Collider;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Pickable_Gem>& t);

private:
    void AfterUse();
};

}  // namespace game
