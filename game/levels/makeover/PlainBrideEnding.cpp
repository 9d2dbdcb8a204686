// The bride's plain finish.
#include "game/levels/makeover/PlainBrideEnding.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/meter/MeterScene.h"

namespace game {

// Ends the level on the spot by triggering the dance, bursting hearts two units above the bride
// and reporting completion to the manager.
void PlainBrideEnding::OnStartMove() {
    GameManager* manager = meter::Manager();
    if (!manager) return;
    if (PlayerMovementBase* bride = manager->Player.get()) {
        if (engine::Animator* anim = bride->PrincessAnim.get()) anim->SetTrigger("dance");
        meter::Burst(ParticleType::HeartStream, bride->transform().position() + glm::vec3(0.0f, 2.0f, 0.0f));
    }
    // Outside the player check, so the level completes after delayTime even when no bride is
    // found.
    manager->LvlComplete(delayTime);
}

void PlainBrideEnding::Reflect(engine::TypeBuilder<PlainBrideEnding>& t) {
    t.Field("delayTime", &PlainBrideEnding::delayTime).Method("OnStartMove", &PlainBrideEnding::OnStartMove);
}

}  // namespace game
