// A gem level's trigger and what each kind of it does.
#include "game/levels/stack/Pickable_Gem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/levels/stack/Crusher.h"
#include "game/levels/stack/GemProperties.h"
#include "game/levels/stack/GemReference.h"
#include "game/levels/stack/StackLine.h"
#include "game/runner/PlayerMovement.h"

namespace game {

void Pickable_Gem::Awake() {
    if (!_Collider) _Collider = gameObject().GetComponent<engine::Collider>();
}

void Pickable_Gem::OnTriggerEnter(engine::Collider& other) {
    // A gem of the line keeps this component, switched off, and still hears its own triggers.
    if (!enabled() || !other.gameObject().CompareTag("Player")) return;
    engine::GameObject* entering = &other.gameObject();

    if (PickType == PickableType::Hurdle) {
        if (PlayerMovement* runner = stack::Runner()) runner->Hurdle(entering);
        stack::RestTrigger(*this, _Collider);
        return;
    }
    GemReference* line = stack::Line();
    if (!line) return;
    if (PickType == PickableType::IncreaseGem) {
        line->IncreaseMold(&gameObject());
        return;
    }
    // Her own body passes every gate unchanged, and the gate stays as it is.
    if (!entering->GetComponent<GemProperties>()) return;
    switch (PickType) {
        case PickableType::Crush:
            if (line->Crush(entering))
                if (Crusher* crusher = gameObject().GetComponent<Crusher>()) crusher->StartMoving();
            break;
        case PickableType::Diamond_Shape: line->Diamond_Shape(entering); break;
        case PickableType::ChangeColor: line->ChangeColor(entering, newColor); break;
        case PickableType::Shine: line->Shine(entering); break;
        case PickableType::RandomColor: line->RandomColor(entering); break;
        case PickableType::IncreaseGem:
        case PickableType::Hurdle: break;
    }
    // Each gem the gate works on chimes as it changes.
    stack::PlaySound(SoundType::Pick2, 0.5f);
    AfterUse();
}

void Pickable_Gem::AfterUse() {
    if (canDestroy) stack::HideUsed(gameObject(), DestroyChild);
}

void Pickable_Gem::Reflect(engine::TypeBuilder<Pickable_Gem>& t) {
    t.Field("PickType", &Pickable_Gem::PickType)
        .Field("canDestroy", &Pickable_Gem::canDestroy)
        .Field("DestroyChild", &Pickable_Gem::DestroyChild)
        .Field("newColor", &Pickable_Gem::newColor)
        .Field("_Collider", &Pickable_Gem::_Collider);
}

}  // namespace game
