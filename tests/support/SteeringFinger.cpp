// The scene tests' steering finger.
#include "tests/support/SteeringFinger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "game/runner/PlayerMovement.h"

namespace game::testing {
namespace {

// Turns the runner's distance from a target lane into injected pointer events, remembering between
// calls whether the finger is down and where. SteerFrame does not advance the world, so the caller
// steps a frame after each call.
constexpr float kReferenceTurnSpeed = 50.0f;

}  // namespace

void SteeringFinger::Press(glm::vec2 at) {
    engine::Input::Inject(engine::PointerEvent::Down(at));
    held_ = true;
    at_ = at;
}

void SteeringFinger::Release() {
    // Releasing an already lifted finger sends nothing.
    if (held_) engine::Input::Inject(engine::PointerEvent::Up(at_));
    held_ = false;
}

void SteeringFinger::SteerFrame(const PlayerMovement& runner, float targetX) {
    const float off = targetX - runner.transform().position().x;
    if (runner.TempStop || std::abs(off) < 0.15f) {
        Release();
        return;
    }
    // 90 pixels a frame at the steering gain of 50; a higher gain takes a shorter drag.
    const float stride = 90.0f * kReferenceTurnSpeed / static_cast<float>(std::max(runner.TurnSpeed, 1));
    const float step = off > 0.0f ? stride : -stride;
    // Near the edge the finger lifts and lands on the opposite side, without moving in that frame.
    // At gain 50, a rightward drag from 200 makes nine moves to 1010 before the next would pass
    // 1040.
    if (!held_ || at_.x + step < 40.0f || at_.x + step > 1040.0f) {
        Release();
        Press({off > 0.0f ? 200.0f : 880.0f, 1100.0f});
        return;
    }
    at_.x += step;
    engine::Input::Inject(engine::PointerEvent::Move(at_));
}

}  // namespace game::testing
