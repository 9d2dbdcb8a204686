// The emoji's pop, stay and hide.
#include "game/levels/snatch/Emoji.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"

namespace game {

// Grows the object from nothing to the scale noted in Awake, before Show first sets it to zero,
// and switches it off after a wait.
void Emoji::Awake() { restScale_ = transform().localScale(); }

void Emoji::OnEnable() { StartRoutine(Show()); }

engine::Routine Emoji::Show() {
    transform().SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::DoScale(gameObject(), restScale_, popSeconds).SetEase(engine::Ease::OutBack);
    // The wait starts together with the pop, so the default 1.5 s include its 0.2 s.
    co_await engine::Wait{showSeconds};
    gameObject().SetActive(false);
}

void Emoji::Reflect(engine::TypeBuilder<Emoji>& t) {
    t.Field("showSeconds", &Emoji::showSeconds).Field("popSeconds", &Emoji::popSeconds);
}

}  // namespace game
