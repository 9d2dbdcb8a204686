// The coronation: the crown's flight to the princess and her verdict, and the kill zone that
// starts it.
#include "game/levels/stack/Coronation_Ending.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/levels/stack/CrownRefrence.h"
#include "game/levels/stack/KillStack.h"
#include "game/levels/stack/StackLine.h"

namespace game {

// Two components carry the level from its last crowns to the verdict. KillStack takes the line
// apart contact by contact and, once no live crown remains, calls StartEnding on the ending held
// by the level controller. From there control passes through tween callbacks: the flight ends in
// the turn, and the turn ends in MakeDecision, which reports a win or a failure to GameManager.
// Where the crown is missing, the steps that need it are skipped and the verdict still comes.
void Coronation_Ending::Start() { Setup(); }

void Coronation_Ending::Setup() { stack::ShowOneOf(castles); }

void Coronation_Ending::StartEnding() {
    // StartEnding can also be called by name through reflection, so the ending keeps its own guard
    // besides the zone switching itself off.
    if (started_) return;
    started_ = true;
    stack::HoldRunner();
    MoveCrownToPrincess();
}

void Coronation_Ending::MoveCrownToPrincess() {
    SetShown(cam, true);
    // She holds her pose while the crown flies.
    if (engine::Animator* princess = Princess.get()) princess->SetEnabled(false);
    const CrownRefrence* line = stack::Crowns();
    CrownProperties* crown = line ? line->MainObj.get() : nullptr;
    // With no carried crown there is nothing to wait for, so the verdict follows in the same call.
    if (!crown) {
        MakeDecision();
        return;
    }
    engine::GameObject& object = crown->gameObject();
    engine::Tweens::KillTweensOf(object);  // a pulse or a spin of the run would fight the flight
    // Without a CrownPoint the target is the crown's own position: it stays put, but the move
    // still takes its 2 s and the later steps keep their timing.
    const glm::vec3 head = CrownPoint ? CrownPoint->transform().position() : object.transform().position();
    // Runs alongside the move below: the crown reaches its small size at 1 s, halfway through the
    // flight.
    engine::Tweens::DoScale(object, glm::vec3(kCrownScale), kShrink);
    engine::Tweens::DoMove(object, head, kFlight).OnComplete([self = engine::Ref<Coronation_Ending>(this),
                                                              crownObject = engine::Ref<engine::GameObject>(&object)] {
        if (!self) return;
        // The crown may be destroyed during the flight; the turn is then left out and the verdict
        // given at once.
        if (!crownObject) {
            self->MakeDecision();
            return;
        }
        // Parented before the turn, so that a local rotation of zero means upright on her head
        // rather than aligned with the world.
        if (self->CrownPoint) crownObject->transform().SetParent(&self->CrownPoint->transform(), true);
        engine::Tweens::DoLocalRotate(*crownObject, glm::vec3(0.0f), kTurn).OnComplete([self] {
            if (self) self->MakeDecision();
        });
    });
}

void Coronation_Ending::MakeDecision() {
    engine::Animator* princess = Princess.get();
    // Her animator was switched off for the flight and has to run again before it is given a
    // trigger.
    if (princess) princess->SetEnabled(true);
    const CrownRefrence* line = stack::Crowns();
    GameManager* manager = stack::Manager();
    // A missing line, or a line without a carried crown, does not count as bad and so falls
    // through to the win.
    if (line && line->IsMainCrownBad()) {
        if (princess) princess->SetTrigger("Reject");
        if (manager) manager->LvlFailOnEnd();
        return;
    }
    if (princess) princess->SetTrigger("BootyDance");
    if (manager) manager->LvlComplete(kLeaveDelay);
}

void KillStack::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    CrownRefrence* line = stack::Crowns();
    if (!line) return;
    // The false leaves out the loss sound that KillMold can play.
    line->KillMold(&other.gameObject(), false);
    // Entries whose crown is gone do not count; a single live one keeps the zone active for the
    // next contact.
    for (const engine::Ref<CrownProperties>& entry : line->AllObjsToFollow)
        if (entry) return;
    // The zone goes with the first call, so the ending starts once.
    gameObject().SetActive(false);
    GameManager* manager = stack::Manager();
    if (Coronation_Ending* ending = manager ? manager->coronation_Ending.get() : nullptr) ending->StartEnding();
}

void Coronation_Ending::Reflect(engine::TypeBuilder<Coronation_Ending>& t) {
    t.Field("Princess", &Coronation_Ending::Princess)
        .Field("castles", &Coronation_Ending::castles)
        .Field("CrownPoint", &Coronation_Ending::CrownPoint)
        .Field("cam", &Coronation_Ending::cam)
        .Method("Setup", &Coronation_Ending::Setup)
        .Method("StartEnding", &Coronation_Ending::StartEnding);
}

void KillStack::Reflect(engine::TypeBuilder<KillStack>&) {}

}  // namespace game
