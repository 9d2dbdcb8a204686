// The grade reactions and the end of the fall.
#include "game/meter/Mother.h"

#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/meter/MeterScene.h"
#include "game/runner/PlayerMovement.h"

namespace game {
namespace {


}  // namespace

// Her own controller on this model; the runner's when the model has none.
engine::Animator* Mother::Animation() const {
    if (engine::Animator* own = gameObject().GetComponent<engine::Animator>()) return own;
    const PlayerMovement* runner = meter::Runner();
    return runner ? runner->PrincessAnim.get() : nullptr;
}

// With no runner in the scene the baby counts as free. Otherwise both the car and the wings must
// be inactive in the hierarchy; either one showing is enough to hold the baby's reactions back.
bool Mother::BabyIsFree() const {
    const PlayerMovement* runner = meter::Runner();
    return !runner || (!engine::ActiveInHierarchy(runner->car) && !engine::ActiveInHierarchy(runner->Wings));
}

void Mother::SetWalk(float val) const {
    if (engine::Animator* animation = Animation()) animation->SetFloat("val", val);
}

// Unlike the other grades, this one does nothing at all without a baby or while it rides: the
// return comes before the cry and the walk value, so her previous walk style stays.
void Mother::OnEvil() {
    engine::Animator* baby = Baby.get();
    if (!baby || !BabyIsFree()) return;
    meter::PlayBabyCry(0.35f);
    SetWalk(1.0f);
    SetShown(babyPos, true);
    baby->gameObject().SetActive(false);
}

// The left-behind spot and the crying effect are set even while the baby rides the car or the
// wings. Only its own reappearance and walk trigger wait for it to be free, so a grade change in
// mid-ride does not bring a second baby into view.
void Mother::BabyAlong(bool crying, const char* walk) const {
    engine::Animator* baby = Baby.get();
    if (!baby) return;
    SetShown(babyPos, false);
    SetShown(MainBabyCryParticle, crying);
    if (!BabyIsFree()) return;
    // Undoes the hiding done by OnEvil, and must come before the trigger so that the walk starts
    // on a visible baby.
    baby->gameObject().SetActive(true);
    baby->SetTrigger(walk);
}

void Mother::OnBad() {
    meter::StopBabyCry();
    SetWalk(0.4f);
    BabyAlong(true, "SadWalk");
}

void Mother::OnNeutral() {
    meter::StopBabyCry();
    SetWalk(0.0f);
    BabyAlong(false, "Crawl");
}

void Mother::OnGood() {
    SetWalk(0.2f);
    BabyAlong(false, "Walk");
}

void Mother::OnAngel() {
    SetWalk(0.2f);
    BabyAlong(false, "CatWalk");
}

void Mother::OnFallingEnd() {
    PlayerMovement* runner = meter::Runner();
    if (runner) runner->canFall = true;
    if (engine::Animator* animation = Animation()) animation->SetTrigger("Walk");
    if (Baby && BabyIsFree() && runner) {
        if (engine::Animator* carried = runner->BabyAnim.get()) carried->SetTrigger("Walk");
    }
}

void Mother::Start() {
    meter::StopBabyCry();
    // Animation() looks the controller up afresh on each call and could later answer with another
    // one, so the one subscribed to is kept for OnDestroy to unsubscribe from.
    watched_ = Animation();
    if (engine::Animator* animation = watched_.get())
        fallToken_ = animation->OnStateEnd("Falling", [this] { OnFallingEnd(); });
}

// The subscription's callback captures this component by raw pointer, so it has to go before the
// component does. A controller that is already gone needs nothing.
void Mother::OnDestroy() {
    if (engine::Animator* animation = watched_.get()) animation->stateEnded.Unsubscribe(fallToken_);
}

void Mother::Reflect(engine::TypeBuilder<Mother>& t) {
    t.Field("Baby", &Mother::Baby)
        .Field("babyPos", &Mother::babyPos)
        .Field("MainBabyCryParticle", &Mother::MainBabyCryParticle)
        .Method("OnEvil", &Mother::OnEvil)
        .Method("OnBad", &Mother::OnBad)
        .Method("OnNeutral", &Mother::OnNeutral)
        .Method("OnGood", &Mother::OnGood)
        .Method("OnAngel", &Mother::OnAngel)
        .Method("OnFallingEnd", &Mother::OnFallingEnd);
}

}  // namespace game
