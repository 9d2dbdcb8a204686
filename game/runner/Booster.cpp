// Speed pads and their scrolling stripes.
#include "game/runner/Booster.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerScene.h"

namespace game {

// Scrolls the pad's stripes each frame and changes the player's speed on touch. boostType decides
// both the scroll's direction and the effect.
void Booster::Update() {
    const glm::vec2 step = rainbowSpeed * engine::Time::deltaTime();
    // Scaling by frame time keeps the scroll rate even: at the default speed a 0.02 s frame moves
    // the offset by 0.02.
    rainbowScale += boostType == BoosterType::fast ? step : -step;
    if (engine::MeshRenderer* pad = mat.get()) pad->SetTextureOffset("_MainTex", rainbowScale);
}

void Booster::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    PlayerMovement* player = runner::Runner();
    if (!player) return;
    // The slow branch assigns its timer, so another slow pad restarts the second instead of adding
    // to it.
    if (boostType == BoosterType::fast)
        player->DoBoost(3.0f, 1.5f);
    else
        player->SlowTimer = 1.0f;
}

void Booster::Reflect(engine::TypeBuilder<Booster>& t) {
    t.Field("boostType", &Booster::boostType)
        .Field("rainbowSpeed", &Booster::rainbowSpeed)
        .Field("mat", &Booster::mat)
        .Field("rainbowScale", &Booster::rainbowScale);
}

}  // namespace game
