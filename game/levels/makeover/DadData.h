// A candidate father on a baby-raise track, marked good or bad by the icon above him. The mother
// chooses him by running into him: he walks to her side, turns with her, and she carries him
// along the sofa path of his DadSceneHandler. Choosing one switches every candidate off.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/meter/IconHolder.h"
#include "game/meter/MeterTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class DadSceneHandler;

class DadData : public engine::Component {
public:
    /// The sequence he belongs to.
    engine::Ref<DadSceneHandler> handler;
    /// His contact area.
    engine::Ref<engine::Collider> collider;
    /// A good or a bad father. Good by default.
    ItemType type = ItemType::Good;
    engine::Ref<engine::Animator> anim;
    /// The good/bad icon above him.
    engine::Ref<IconHolder> holder;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<DadData>& t);

private:
    void OnSelect();
    /// After the walk to her: the turn to face the way she will face.
    void TurnAround();
    /// After the turn: she picks him up and sets off for the sofa.
    void JoinMother();
};

}  // namespace game
