// Floor buttons: the glove and the gates.
#include "game/runner/InterectableButton.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/runner/RunnerScene.h"

namespace game {

void InterectableButton::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    // The effect waits for the sink to finish, 0.3 s after the step. The callback holds a Ref, so
    // nothing fires if the button is gone by then.
    engine::Tweens::DoLocalMoveY(gameObject(), kSunkY, kSinkSeconds)
        .OnComplete([self = engine::Ref<InterectableButton>(this)] {
            if (InterectableButton* button = self.get()) button->Act();
        });
}

void InterectableButton::Act() {
    if (type == InterectableType::BoxingGlove) {
        if (engine::GameObject* g = glove.get()) engine::Tweens::DoMoveX(*g, kGloveX, kPunchSeconds);
        if (engine::GameObject* s = spring.get()) {
            // Only z is replaced, so the spring keeps its thickness. It stretches over the same
            // 0.5 s as the glove's flight, which keeps the two together.
            glm::vec3 scale = s->transform().localScale();
            scale.z = kSpringLength;
            engine::Tweens::DoScale(*s, scale, kPunchSeconds);
        }
        return;
    }
    // Both wings turn to this same absolute rotation, so running it again ends in the same pose
    // instead of turning them further. An unset wing is skipped and the other still opens.
    const glm::vec3 open(-90.0f, 0.0f, -180.0f);
    for (const engine::Ref<engine::GameObject>& wing : {Gate1, Gate2})
        if (engine::GameObject* w = wing.get()) engine::Tweens::DoRotate(*w, open, kGateSeconds);
}

void InterectableButton::Reflect(engine::TypeBuilder<InterectableButton>& t) {
    t.Field("type", &InterectableButton::type)
        .Field("glove", &InterectableButton::glove)
        .Field("spring", &InterectableButton::spring)
        .Field("Gate1", &InterectableButton::Gate1)
        .Field("Gate2", &InterectableButton::Gate2);
}

}  // namespace game
