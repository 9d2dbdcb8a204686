// The exit gate, the automatic door and the pass-through trigger.
#include "game/idle/Gates.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/WorldRenderers.h"
#include "game/core/SceneHandler.h"
#include "game/idle/IdleManager.h"
#include "game/idle/IdleServices.h"

namespace game {
namespace {

// Trigger callbacks for four pieces of the market, filtered by the "Player" tag so that other
// colliders have no effect. The two exits arm in Start and act on one entry, while the door and
// the obstacle answer each enter and exit.
bool IsPlayer(const engine::Collider& other) { return other.gameObject().CompareTag("Player"); }

}  // namespace

void FinishGate::Start() { armed = true; }

void FinishGate::OnTriggerEnter(engine::Collider& other) {
    if (!armed || !IsPlayer(other)) return;
    IdleManager* market = IdleManager::Instance.get();
    if (!market) return;
    // Disarmed only once a market is found, so an entry without one leaves the gate ready for the
    // next.
    armed = false;
    market->SwitchLevel();
}

void FinishGate::Reflect(engine::TypeBuilder<FinishGate>& t) { t.Field("armed", &FinishGate::armed); }

void SideRunGate::Start() {
    // With no unlock stored the gate hides itself and returns before the sign is written or the
    // gate armed.
    if (IdleManager::UnlockCount() == 0) {
        gameObject().SetActive(false);
        return;
    }
    if (engine::TextMesh* text = sign.get()) text->text = SceneHandler::NextSideRun().title;
    armed = true;
}

void SideRunGate::OnTriggerEnter(engine::Collider& other) {
    if (!armed || !IsPlayer(other)) return;
    // Cleared ahead of the ad and the scene change, so another entry during either does nothing.
    armed = false;
    idle::ShowInterstitial("Idle_Side");
    SceneHandler::OpenSideRun();
}

void SideRunGate::Reflect(engine::TypeBuilder<SideRunGate>& t) {
    t.Field("sign", &SideRunGate::sign).Field("armed", &SideRunGate::armed);
}

void AutoGate::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (engine::Animator* door = DoorAnim.get()) door->SetTrigger("Open");
}

void AutoGate::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (engine::Animator* door = DoorAnim.get()) door->SetTrigger("Close");
}

void AutoGate::Reflect(engine::TypeBuilder<AutoGate>& t) { t.Field("DoorAnim", &AutoGate::DoorAnim); }

// The obstacle is looked up once; with no parent, or no collider on it, the reference stays empty
// and both callbacks do nothing.
void StuckHandler::Start() {
    if (engine::Transform* parent = transform().parent()) obstacle_ = parent->gameObject().GetComponent<engine::Collider>();
}

void StuckHandler::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // Only the collider is disabled, not its object, since this trigger is a child of that object
    // and must stay active to get the exit.
    if (engine::Collider* solid = obstacle_.get()) solid->SetEnabled(false);
}

void StuckHandler::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (engine::Collider* solid = obstacle_.get()) solid->SetEnabled(true);
}

void StuckHandler::Reflect(engine::TypeBuilder<StuckHandler>&) {}

}  // namespace game
