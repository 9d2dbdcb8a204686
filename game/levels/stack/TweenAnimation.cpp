// The authored swell-and-turn.
#include "game/levels/stack/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace game {

// Plays a swell on each enable and turns the object in every Update, during the swell as well.
// OnEnable records the scale that OnDisable puts back, so an interrupted swell never becomes the
// next rest size.
void TweenAnimation::OnEnable() {
    restScale_ = transform().localScale();
    // Two yoyo loops of half the duration: by default 0.3 s up to 1.2 times the scale, 0.3 s back.
    swell_ = engine::Tweens::DoScale(gameObject(), restScale_ * (1.0f + punch), duration * 0.5f)
                 .SetLoops(2, engine::LoopType::Yoyo);
    playing_ = true;
}

// Stopped halfway, it goes back to the size it had.
void TweenAnimation::OnDisable() {
    if (!playing_) return;
    swell_.Kill();
    transform().SetLocalScale(restScale_);
    playing_ = false;
}

void TweenAnimation::Update() {
    if (spinSpeed == 0.0f) return;
    transform().Rotate(glm::vec3(0.0f, spinSpeed * engine::Time::deltaTime(), 0.0f));
}

void TweenAnimation::Reflect(engine::TypeBuilder<TweenAnimation>& t) {
    t.Field("duration", &TweenAnimation::duration)
        .Field("punch", &TweenAnimation::punch)
        .Field("spinSpeed", &TweenAnimation::spinSpeed);
}

}  // namespace game
