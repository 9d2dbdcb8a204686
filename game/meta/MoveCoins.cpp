/*
 * Runs one icon's flight as a single routine: grow, wait, travel, shrink, hide. Move places the
 * icon and restarts that routine, whose id doubles as the flying flag. Travel is worked out in
 * screen pixels, so icon and target may sit under different parents or in the world.
 */
#include "game/meta/MoveCoins.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectNode.h"
#include "game/meta/ScreenPoint.h"

namespace game {

void MoveCoins::Move(glm::vec3 pos) {
    if (engine::RectNode* node = Node()) node->anchoredPosition = glm::vec2(pos);
    transform().SetLocalScale(glm::vec3(1.0f));
    // Left running, the old flight would move the same icon too and hide it when it finished.
    StopRoutine(flight_);
    flight_ = StartRoutine(Flight());
}

engine::RectNode* MoveCoins::Node() const {
    if (RT) return RT.get();
    return gameObject().GetComponent<engine::RectNode>();
}

// Empty when there is no target, no RectNode on a UI target, or no screen point for it; Flight
// then leaves the icon where it is for that frame.
std::optional<glm::vec2> MoveCoins::TargetScreenPoint() const {
    if (!target) return std::nullopt;
    if (IsWordPosition) return WorldToScreenPoint(target->transform().position());
    if (const auto* node = target->GetComponent<engine::RectNode>()) return ScreenPointOf(*node);
    return std::nullopt;
}

engine::Routine MoveCoins::Flight() {
    // Each stage advances by the frame's own duration, so a slow frame moves the coin further
    // instead of stretching the flight.
    float t = 0.0f;
    while (t < 1.0f) {
        t += 10.0f * engine::Time::deltaTime();
        transform().SetLocalScale(glm::vec3(std::min(t, 1.0f)));
        co_await engine::NextFrame();
    }

    co_await engine::Wait(Delay);

    engine::RectNode* node = Node();
    // The start is fixed here while the target is read again each frame, so a moving target is
    // still met.
    const glm::vec2 start = node ? ScreenPointOf(*node).value_or(glm::vec2(0.0f)) : glm::vec2(0.0f);
    t = 0.0f;
    while (t < 1.0f) {
        // At speed 10 a 0.02 s frame adds 0.2: on the straight curve, a coin going from x 100 to
        // 500 is then at 180. The last step may carry t past 1.
        t += engine::Time::deltaTime() * speed;
        node = Node();
        if (const auto point = TargetScreenPoint(); point && node)
            PlaceAtScreenPoint(*node, start + (*point - start) * behavior.Evaluate(t));
        co_await engine::NextFrame();
    }

    // Shrinking scales down from the size reached here, and the cap on t keeps the scale from
    // turning negative.
    const glm::vec3 startScale = transform().localScale();
    t = 0.0f;
    while (t < 1.0f) {
        t += 2.0f * engine::Time::deltaTime();
        node = Node();
        // A world target moves on screen with the camera; the coin stays on it while it fades.
        if (IsWordPosition && node)
            if (const auto point = TargetScreenPoint()) PlaceAtScreenPoint(*node, *point);
        transform().SetLocalScale(startScale * (1.0f - std::min(t, 1.0f)));
        co_await engine::NextFrame();
    }

    flight_ = 0;
    gameObject().SetActive(false);
}

void MoveCoins::Reflect(engine::TypeBuilder<MoveCoins>& t) {
    t.Field("speed", &MoveCoins::speed)
        .Field("target", &MoveCoins::target)
        .Field("IsWordPosition", &MoveCoins::IsWordPosition)
        .Field("Delay", &MoveCoins::Delay)
        .Field("behavior", &MoveCoins::behavior)
        .Field("RT", &MoveCoins::RT);
}

}  // namespace game
