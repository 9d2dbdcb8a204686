// The shared workings of the gem and crown lines that need no item type.
#include "game/levels/stack/StackLine.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"

namespace game::stack {

// Each step adds three times the frame time, so the progress reaches 1 after a third of a second
// whatever the frame rate. The object is checked again after every wait because it may be
// destroyed between frames; the routine then ends without the buzz. Progress is capped at 1 when
// scaling: a step from 0.9 to 1.05 gives scale zero, not a negative, mirrored one.
engine::Routine ShrinkAndHide(engine::Ref<engine::GameObject> object, glm::vec3 scale) {
    float t = 0.0f;
    while (t < 1.0f) {
        t += 3.0f * engine::Time::deltaTime();
        if (!object) co_return;
        object->transform().SetLocalScale(scale * (1.0f - std::min(t, 1.0f)));
        co_await engine::NextFrame();
    }
    if (!object) co_return;
    Vibrate(30);
    object->SetActive(false);
}

int DrawColor(int count, int last) {
    int drawn = engine::Random::Range(0, count);
    // One redraw makes a repeat rarer but still possible: with four colours its chance falls from
    // 1 in 4 to 1 in 16. With a single colour the result is 0 either way, and there is no loop to
    // get stuck in.
    if (drawn == last) drawn = engine::Random::Range(0, count);
    return drawn;
}

void ReleaseDebris(const std::vector<engine::Ref<engine::GameObject>>& debris, float minSeconds, float maxSeconds) {
    for (const engine::Ref<engine::GameObject>& piece : debris) {
        engine::GameObject* o = piece.get();
        if (!o || o->isPendingDestroy()) continue;
        // Detached before it is shown, so a piece no longer depends on whether its old parent is
        // active.
        o->transform().SetParent(nullptr, true);
        o->SetActive(true);
        engine::Destroy(o, engine::Random::Range(minSeconds, maxSeconds));
    }
}

void RestTrigger(engine::Component& owner, const engine::Ref<engine::Collider>& trigger) {
    engine::Collider* collider = trigger.get();
    if (!collider) return;
    collider->SetEnabled(false);
    // The callback keeps its own copy of the reference, since the caller's may be gone a second
    // later, and tests it in case the collider was destroyed meanwhile.
    owner.StartRoutine(engine::Delay(
        [trigger] {
            if (trigger) trigger->SetEnabled(true);
        },
        kHurdleRest));
}

void HideUsed(engine::GameObject& gate, bool childOnly) {
    engine::Transform* first = gate.transform().GetChild(0);
    if (childOnly && first)
        first->gameObject().SetActive(false);
    else
        gate.SetActive(false);
}

void ShowOneOf(const std::vector<engine::Ref<engine::GameObject>>& backdrops) {
    if (backdrops.empty()) return;
    const int shown = engine::Random::Range(0, static_cast<int>(backdrops.size()));
    for (int i = 0; i < static_cast<int>(backdrops.size()); ++i) SetShown(backdrops[i], i == shown);
}

void Spin(engine::GameObject& object) {
    // A full turn ends in the orientation it began with, so the mode that allows angles beyond 360
    // is needed for any motion to show.
    engine::Tweens::DoRotate(object, glm::vec3(0.0f, -360.0f, 0.0f), 1.0f, engine::RotateMode::FastBeyond360);
}

void Pulse(engine::GameObject& object, const glm::vec3& rest, float size) {
    engine::Tweens::DoScale(object, rest + glm::vec3(size), 0.5f).From(rest).SetEase(PulseCurve());
}

}  // namespace game::stack
