// The trigger of a crown level's track objects: a loose crown that joins the line, and the
// machines, gates and obstacles that act on each crown of the line passing through them. A bad
// gate gives the bad variant of its part, with a groan whoever passes.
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

class PickableCrown : public engine::Component {
public:
    /// What a crown level's trigger does.
    enum class PickableType {
        IncreaseCrown = 0,  ///< this crown joins the line
        Crush = 1,          ///< breaks the ore off; the crusher presses
        CrownDesign = 2,
        ChangeColor = 3,  ///< paints the crown newColor
        Hurdle = 4,       ///< the runner is knocked back and the line loses its front crown
        Shine = 5,
        RandomColor = 6,  ///< paints the crown a colour of the line's palette
        Cage = 7,
        Sign = 8,
        Ball = 9,
        Cloth = 10,
    };

    PickableType PickType = PickableType::IncreaseCrown;
    /// Hide after acting (crown joins and obstacles never hide). False by default.
    bool canDestroy = false;
    /// Hide only the first child instead of the whole object. False by default.
    bool DestroyChild = false;
    /// Colour of a ChangeColor gate; white by default.
    glm::vec4 newColor{1.0f};
    /// Its trigger; the object's own collider when unset.
    engine::Ref<engine::Collider> _Collider;
    /// The gate gives the bad variant of its part. False by default.
    bool isBad = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<PickableCrown>& t);
};

}  // namespace game
