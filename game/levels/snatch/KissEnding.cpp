// The walk to the groom and the kiss or the kick.
#include "game/levels/snatch/KissEnding.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/meter/MeterScene.h"
#include "game/runner/CamFollow.h"

namespace game {
namespace {

// Plays a timed ending as a chain of steps, each started by the end of a tween or a delay.
// StartEnding stores the meter's fill, hides the bar, turns the camera to the mother and sends her
// along the path; MakeDecision then uses the stored fill to choose DoKiss or DoKick, which report
// the result to the manager. The mother and the manager are looked up afresh in each step, and a
// missing one skips its part.
engine::Animator* Mother() {
    const GameManager* manager = meter::Manager();
    return manager && manager->Player ? manager->Player->PrincessAnim.get() : nullptr;
}

void Fire(engine::Animator* animator, const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

}  // namespace

void KissEnding::StartEnding() {
    GameManager* manager = meter::Manager();
    if (!manager) return;
    BarHandlerBase* bar = manager->playerBar.get();
    // A missing bar counts as an empty meter, which leads to the kick.
    imgFill = bar ? bar->FillAmount() : 0.0f;
    if (bar) bar->gameObject().SetActive(false);
    engine::Animator* mother = Mother();
    // A camera of another type keeps the target it has.
    if (auto* follow = dynamic_cast<CamFollow*>(manager->movingCamera.get()); follow && mother)
        follow->Target = &mother->gameObject();
    Fire(mother, "Walk");
    // The walk's tween runs on the mother's object, so it can finish after this component is gone;
    // the handle is checked before use.
    const engine::Ref<KissEnding> self(this);
    auto decide = [self] {
        if (self) self->MakeDecision();
    };
    if (mother && path && !path->SmoothPoints.empty())
        engine::Tweens::DoPath(mother->gameObject(), path->SmoothPoints, kWalkSeconds).OnComplete(decide);
    else
        Delay(kWalkSeconds, decide);  // nowhere to walk: she stands the walk's time out
}

void KissEnding::MakeDecision() {
    Fire(Mother(), "Idle");
    Delay(kPauseSeconds, [this] {
        if (imgFill <= kKissFill)
            DoKick();
        else
            DoKiss();
    });
}

void KissEnding::DoKiss() {
    if (Groom) meter::Burst(ParticleType::HeartStream, Groom->transform().position() + glm::vec3(0.0f, 1.0f, -0.2f));
    Fire(Groom.get(), "kiss");
    Fire(Mother(), "kiss");
    SetShown(rotationalCamera, true);
    if (GameManager* manager = meter::Manager()) manager->LvlComplete(kCompleteDelay);
}

void KissEnding::DoKick() {
    Fire(Groom.get(), "kick");
    Delay(kHitDelay, [] { Fire(Mother(), "groinHit"); });
    // Counted from the kick, like the reaction above: 0.4 s and 5 s, not one after the other.
    Delay(kFailDelay, [] {
        if (GameManager* manager = meter::Manager()) manager->LvlFailOnEnd();
    });
}

void KissEnding::Delay(float time, std::function<void()> action) {
    StartRoutine(engine::Delay(std::move(action), time));
}

void KissEnding::Reflect(engine::TypeBuilder<KissEnding>& t) {
    t.Field("Groom", &KissEnding::Groom)
        .Field("path", &KissEnding::path)
        .Field("rotationalCamera", &KissEnding::rotationalCamera)
        .Field("imgFill", &KissEnding::imgFill)
        .Method("StartEnding", &KissEnding::StartEnding);
}

}  // namespace game
