// Side zones.
#include "game/runner/ChangeRampWidth.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerScene.h"

namespace game {

// Narrows the player's sideways range while she is in the zone. An entry works out the limits,
// passes them to ChangePathArea with false and raises Count; an exit lowers it, and the full width
// comes back with true once it is down to zero.
void ChangeRampWidth::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    PlayerMovement* player = runner::Runner();
    if (!player) return;
    // The side is picked again on each trigger entered: local x 0.3 gives 0.5 … 2.0, and -0.3
    // gives -2.0 … -0.5.
    if (!custom) {
        // The centre line counts as the right side.
        if (player->transform().localPosition().x >= 0.0f) {
            RampSide = PathSide_Enum::Right;
            minValue = 0.5f;
            MaxValue = 2.0f;
        } else {
            RampSide = PathSide_Enum::Left;
            minValue = -2.0f;
            MaxValue = -0.5f;
        }
    } else if (RampSide != PathSide_Enum::Mid) {
        minValue = customMin;
        MaxValue = customMax;
    }
    player->ChangePathArea(false, minValue, MaxValue);
    ++Count;
}

void ChangeRampWidth::OnTriggerExit(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    if (--Count > 0) return;
    // The reset keeps an exit whose entry was not counted from leaving Count negative, which would
    // make a later exit restore the width too early.
    Count = 0;
    if (PlayerMovement* player = runner::Runner()) player->ChangePathArea(true, 0.0f, 0.0f);
}

void ChangeRampWidth::Reflect(engine::TypeBuilder<ChangeRampWidth>& t) {
    t.Field("RampSide", &ChangeRampWidth::RampSide)
        .Field("custom", &ChangeRampWidth::custom)
        .Field("customMin", &ChangeRampWidth::customMin)
        .Field("customMax", &ChangeRampWidth::customMax)
        .Field("minValue", &ChangeRampWidth::minValue)
        .Field("MaxValue", &ChangeRampWidth::MaxValue)
        .Field("Count", &ChangeRampWidth::Count);
}

}  // namespace game
