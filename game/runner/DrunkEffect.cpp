// The drunk trigger.
#include "game/runner/DrunkEffect.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerScene.h"

namespace game {

// Answers the player's entry in a fixed order: the manager's drunk sequence if the flag is set,
// the stumble animation, then the content's event. Either of the first two is skipped when its
// object is missing, without holding back the event.
void DrunkEffect::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    if (drunk)
        if (GameManager* manager = runner::Manager()) manager->DrunkEffect();
    if (PlayerMovement* player = runner::Runner(); player && player->PrincessAnim)
        player->PrincessAnim->SetTrigger("Stumble");
    OnPlayerHit.Invoke();
}

void DrunkEffect::Reflect(engine::TypeBuilder<DrunkEffect>& t) {
    t.Field("drunk", &DrunkEffect::drunk).Field("OnPlayerHit", &DrunkEffect::OnPlayerHit);
}

}  // namespace game
