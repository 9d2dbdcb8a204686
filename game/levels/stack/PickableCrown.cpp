// A crown level's trigger and what each kind of it does.
#include "game/levels/stack/PickableCrown.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflection.h"
#include "game/levels/stack/CrownRefrence.h"
#include "game/levels/stack/Crusher.h"
#include "game/levels/stack/StackLine.h"
#include "game/runner/PlayerMovement.h"

namespace game {

// Sorts what a trigger of a crown level does when a collider tagged "Player" enters it. Hurdles go
// to the runner, a loose crown joins the line, and the gates act on the crown that entered, then
// may hide themselves. The order of the checks matters: hurdles and loose crowns answer to her
// body as well as to a crown, so they are dealt with before the test for CrownProperties.
void PickableCrown::Awake() {
    if (!_Collider) _Collider = gameObject().GetComponent<engine::Collider>();
}

void PickableCrown::OnTriggerEnter(engine::Collider& other) {
    // A crown of the line keeps this component, switched off, and still hears its own triggers.
    if (!enabled() || !other.gameObject().CompareTag("Player")) return;
    engine::GameObject* entering = &other.gameObject();
    if (isBad) stack::PlaySound(SoundType::Curse2, 1.0f);

    if (PickType == PickableType::Hurdle) {
        if (PlayerMovement* runner = stack::Runner()) runner->Hurdle(entering);
        stack::RestTrigger(*this, _Collider);
        return;
    }
    CrownRefrence* line = stack::Crowns();
    if (!line) return;
    if (PickType == PickableType::IncreaseCrown) {
        line->IncreaseMold(&gameObject());
        return;
    }
    // Her own body passes every gate unchanged, and the gate stays as it is.
    if (!entering->GetComponent<CrownProperties>()) return;
    switch (PickType) {
        case PickableType::Crush:
            if (line->Crush(entering))
                if (Crusher* crusher = gameObject().GetComponent<Crusher>()) crusher->StartMoving();
            break;
        case PickableType::CrownDesign: line->CrownDesign(entering, isBad); break;
        case PickableType::ChangeColor: line->ChangeColor(entering, newColor); break;
        case PickableType::Shine: line->Shine(entering); break;
        case PickableType::RandomColor: line->RandomColor(entering); break;
        case PickableType::Cage: line->Cage(entering, isBad); break;
        case PickableType::Sign: line->Sign(entering, isBad); break;
        case PickableType::Ball: line->RoyalBall(entering, isBad); break;
        case PickableType::Cloth: line->Cloth(entering, isBad); break;
        case PickableType::IncreaseCrown:
        case PickableType::Hurdle: break;
    }
    // Each crown a good gate works on chimes as it changes; a bad one buzzed on the way in.
    if (!isBad) stack::PlaySound(SoundType::Pick2, 0.5f);
    if (canDestroy) stack::HideUsed(gameObject(), DestroyChild);
}

void PickableCrown::Reflect(engine::TypeBuilder<PickableCrown>& t) {
    t.Field("PickType", &PickableCrown::PickType)
        .Field("canDestroy", &PickableCrown::canDestroy)
        .Field("DestroyChild", &PickableCrown::DestroyChild)
        .Field("newColor", &PickableCrown::newColor)
        .Field("_Collider", &PickableCrown::_Collider)
        .Field("isBad", &PickableCrown::isBad);
}

}  // namespace game
