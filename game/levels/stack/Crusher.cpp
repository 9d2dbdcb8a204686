// The crusher's press.
#include "game/levels/stack/Crusher.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/levels/stack/StackScene.h"

namespace game {

// Drives the crusher's stroke as a routine that blends the handle from initPos towards DownPos as
// time passes. Start has to record initPos before the first press, because each step is measured
// from it. Press holds flag false while it runs, which is how StartMoving turns down a second
// request.
void Crusher::Start() {
    if (const engine::GameObject* handle = Handle.get()) initPos = handle->transform().localPosition();
    flag = true;
}

// A press cut short by deactivation leaves the crusher idle again.
void Crusher::OnDisable() { flag = true; }

void Crusher::StartMoving() {
    if (!flag) return;
    StartRoutine(Press());
}

engine::Routine Crusher::Press() {
    flag = false;
    t = 0.0f;
    check = true;
    while (t < 1.0f) {
        // At 50 frames per second t grows by 0.16 a step, so the seventh step reaches 1.12 and is
        // the last; that step samples the curve beyond 1.
        t += kPressRate * engine::Time::deltaTime();
        if (engine::GameObject* handle = Handle.get()) {
            const float down = std::clamp(behavior.Evaluate(t), 0.0f, 1.0f);
            handle->transform().SetLocalPosition(initPos + (DownPos - initPos) * down);
            // Since t moves in jumps, this tests for passing 0.4, not for reaching it exactly: in
            // steps of 0.16 it fires at 0.48. Clearing check keeps it to one puff per press.
            if (check && t > 0.4f) {
                check = false;
                if (ParticleManager* effects = ParticleManager::Instance.get())
                    effects->spawnParticles(ParticleType::Poof, handle->transform().position() + particlePosition,
                                            handle->transform().eulerAngles(), &transform());
                stack::PlaySound(SoundType::Pick3, 1.0f);
            }
        }
        co_await engine::NextFrame();
    }
    flag = true;
}

void Crusher::Reflect(engine::TypeBuilder<Crusher>& b) {
    b.Field("Handle", &Crusher::Handle)
        .Field("DownPos", &Crusher::DownPos)
        .Field("particlePosition", &Crusher::particlePosition)
        .Field("behavior", &Crusher::behavior)
        .Field("initPos", &Crusher::initPos)
        .Field("flag", &Crusher::flag)
        .Field("t", &Crusher::t)
        .Field("check", &Crusher::check)
        .Method("StartMoving", &Crusher::StartMoving);
}

}  // namespace game
