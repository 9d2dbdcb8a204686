// Stumbling and killing hurdles.
#include "game/runner/Hurdle.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/runner/CrowdBase.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerScene.h"

namespace game {

void Hurdle::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    PlayerMovement* player = runner::Runner();
    // The stumble branch works in every level kind and leaves the collider on, so entering the
    // hurdle again trips her again. The meter moves even when no runner is found.
    if (type == HurdleType::Stumble) {
        runner::MoveBar(Value);
        if (player && player->PrincessAnim) player->PrincessAnim->SetTrigger("Stumble");
        return;
    }
    if (!runner::LevelIs(LevelType::SnatchRun)) return;
    if (player) {
        if (player->BabyAnim) player->BabyAnim->SetTrigger("die");
        player->StopPlayer();
    }
    // Outside the player check, so the crowd stops and the level fails even without a runner.
    if (CrowdBase* crowd = runner::Crowd()) crowd->OnPlayerStop.Invoke();
    if (GameManager* manager = runner::Manager()) manager->LvlFail();
    // Only the kill path gets here; with the trigger off, the failure is reported once.
    if (engine::Collider* trigger = gameObject().GetComponent<engine::Collider>()) trigger->SetEnabled(false);
}

void Hurdle::Reflect(engine::TypeBuilder<Hurdle>& t) { t.Field("type", &Hurdle::type).Field("Value", &Hurdle::Value); }

}  // namespace game
