// The walk to the sofa, the curtains and the choice's effect on the meter.
#include "game/levels/makeover/DadSceneHandler.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/levels/makeover/DadData.h"
#include "game/meter/BarHandler.h"
#include "game/meter/MeterScene.h"
#include "game/runner/PlayerMovement.h"

namespace game {
namespace {

// Plays the sofa scene from the pick to the moment the mother runs on. OnPicked sends her along
// the path, and her arrival runs the caller's callback and then OnEnd. OnEnd closes the curtains
// for 1 s, changes the scene behind them, pauses 2 s, then opens them and applies the choice
// through OnDadSelect, so she moves again about 3 s after arriving. The chosen type is passed
// along by value through the nested callbacks, which reach the handler through a Ref and stop if
// it is gone.
void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Null without a manager or a bar, which Show accepts.
engine::GameObject* MeterObject() {
    const GameManager* manager = meter::Manager();
    BarHandlerBase* bar = manager ? manager->playerBar.get() : nullptr;
    return bar ? &bar->gameObject() : nullptr;
}

}  // namespace

void DadSceneHandler::DisableAllColliders() {
    // Empty places in the list and fathers without a collider are passed over.
    for (const auto& dad : Dads)
        if (DadData* father = dad.get())
            if (engine::Collider* contact = father->collider.get()) contact->SetEnabled(false);
}

void DadSceneHandler::OnPicked(ItemType type, std::function<void()> onEnd) {
    PlayerMovement* runner = meter::Runner();
    if (!runner) return;
    // Lifts the stop that DadData::OnSelect put on her, before she is sent along the path.
    runner->TempStop = false;
    const engine::Ref<DadSceneHandler> self(this);
    runner->ExtraPath(path.get(), [self, type, onEnd = std::move(onEnd)] {
        // The caller's callback comes first: it takes the father off the mother before the curtain
        // scene begins. It also runs when this handler no longer exists.
        if (onEnd) onEnd();
        if (DadSceneHandler* scene = self.get()) scene->OnEnd(type);
    });
}

void DadSceneHandler::OnEnd(ItemType type) {
    const engine::Ref<DadSceneHandler> self(this);
    // Kept as a named callback because it has two ways in: the end of the left curtain's tween, or
    // a direct call when there is no left curtain.
    auto closed = [self, type] {
        DadSceneHandler* scene = self.get();
        if (!scene) return;
        glm::vec3 stage(0.0f);
        if (const engine::GameObject* left = scene->leftCurtain.get()) {
            const engine::Transform* parent = left->transform().parent();
            // The curtains' common parent marks the stage; a left curtain without a parent stands
            // in with its own position, and with no left curtain the origin is used.
            stage = parent ? parent->position() : left->transform().position();
        }
        // x is fixed at 0 and only height and depth follow the stage: a stage at (2, 1, 40) puts
        // the hearts at (0, 3, 37).
        meter::Burst(ParticleType::HeartStream, glm::vec3(0.0f, stage.y + 2.0f, stage.z - 3.0f));
        PlayerMovement* runner = meter::Runner();
        if (runner && runner->BabyAnim) Show(&runner->BabyAnim->gameObject(), true);
        Show(MeterObject(), false);
        // Hides every candidate, the chosen one included, while the curtains cover the stage.
        for (const auto& dad : scene->Dads)
            if (DadData* father = dad.get()) Show(&father->gameObject(), false);
        // The runner and the objects are looked up afresh after the pause, since any of them may
        // have gone in the meantime.
        scene->Delay(
            [self, type] {
                DadSceneHandler* handler = self.get();
                if (!handler) return;
                if (PlayerMovement* mother = meter::Runner()) {
                    mother->TempStop = false;
                    if (engine::Animator* baby = mother->BabyAnim.get()) baby->SetTrigger("Crawl");
                    if (engine::Animator* model = mother->PrincessAnim.get()) {
                        model->SetTrigger("Walk");
                        model->SetFloat("val", 0.0f);
                    }
                }
                // The meter is shown again before OnDadSelect below changes it.
                Show(MeterObject(), true);
                if (engine::GameObject* right = handler->RightCurtain.get())
                    engine::Tweens::DoScale(*right, glm::vec3(kOpen, 1.0f, 1.0f), kCurtainSeconds);
                if (engine::GameObject* left = handler->leftCurtain.get())
                    engine::Tweens::DoScale(*left, glm::vec3(kOpen, 1.0f, 1.0f), kCurtainSeconds);
                Show(handler->LoveSofa.get(), false);
                handler->OnDadSelect(type);
            },
            kPauseSeconds);
    };
    // The right curtain has no completion callback; the left one alone drives the sequence, so the
    // two must keep the same duration to finish together.
    if (engine::GameObject* right = RightCurtain.get())
        engine::Tweens::DoScale(*right, glm::vec3(kClosed, 1.0f, 1.0f), kCurtainSeconds);
    if (engine::GameObject* left = leftCurtain.get())
        engine::Tweens::DoScale(*left, glm::vec3(kClosed, 1.0f, 1.0f), kCurtainSeconds).OnComplete(closed);
    else
        closed();
}

void DadSceneHandler::OnDadSelect(ItemType type) {
    // Every type other than Good takes the evil branch, which does nothing without a bar.
    if (type == ItemType::Good)
        meter::MoveBar(0.5f);
    else if (BarHandler* bar = meter::Bar())
        bar->BecomeEvil();
}

void DadSceneHandler::Delay(std::function<void()> action, float t) { StartRoutine(engine::Delay(std::move(action), t)); }

void DadSceneHandler::Reflect(engine::TypeBuilder<DadSceneHandler>& t) {
    t.Field("Dads", &DadSceneHandler::Dads)
        .Field("path", &DadSceneHandler::path)
        .Field("leftCurtain", &DadSceneHandler::leftCurtain)
        .Field("RightCurtain", &DadSceneHandler::RightCurtain)
        .Field("LoveSofa", &DadSceneHandler::LoveSofa)
        .Method("DisableAllColliders", &DadSceneHandler::DisableAllColliders);
}

}  // namespace game
