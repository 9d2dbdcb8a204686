// Look-ups through the level controller and the run's services.
#include "game/levels/stack/StackScene.h"

#include "engine/core/Random.h"
#include "engine/tween/Curve.h"
#include "game/ads/AdsManager.h"
#include "game/core/GameManager.h"
#include "game/levels/stack/CrownRefrence.h"
#include "game/levels/stack/GemReference.h"
#include "game/runner/PlayerMovement.h"
#include "game/services/Vibration.h"

namespace game::stack {

GemReference* Line() {
    const PlayerMovement* runner = Runner();
    // The cast yields nullptr both for an empty reference and for a line of another type, so
    // callers need a single null check.
    return runner ? dynamic_cast<GemReference*>(runner->GemRef.get()) : nullptr;
}

CrownRefrence* Crowns() {
    const PlayerMovement* runner = Runner();
    return runner ? dynamic_cast<CrownRefrence*>(runner->CrownRef.get()) : nullptr;
}

void HoldRunner() {
    // The flag stays set after this call; the crown level's finish handler is one place that
    // clears it.
    if (PlayerMovement* runner = Runner()) runner->TempStop = true;
}

float RampWidth() {
    const PlayerMovement* runner = Runner();
    return runner ? runner->RampWidth : 3.0f;
}

void SlowDown(float seconds) {
    if (PlayerMovement* runner = Runner()) runner->SlowTimer = seconds;
}

const engine::Curve& PulseCurve() {
    // Static because the function returns a reference, which to a plain local would dangle.
    static const engine::Curve none;
    const PlayerMovement* runner = Runner();
    return runner ? runner->AnimBehavior : none;
}

// The integer draw leaves out its upper bound, hence the extra one: 25 and 34 draw from 25 up to
// but not including 35.
void VibrateBetween(int min, int max) { Vibrate(engine::Random::Range(min, max + 1)); }

}  // namespace game::stack
