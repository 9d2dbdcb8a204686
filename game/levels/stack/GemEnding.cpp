// The gem ending's seating sequence.
#include "game/levels/stack/GemEnding.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/levels/stack/GemReference.h"
#include "game/levels/stack/StackLine.h"
#include "game/runner/CamFollow.h"
#include "game/runner/PlayerMovement.h"

namespace game {
namespace {

// Into the seat's origin, upright, at `scale`; the returned tween is the turn.
engine::Tween FlyInto(engine::GameObject& gem, engine::GameObject* seat, float scale) {
    engine::Tweens::KillTweensOf(gem);  // a pulse or a spin of the run would fight the flight
    if (seat) gem.transform().SetParent(&seat->transform(), true);
    engine::Tweens::DoLocalMove(gem, glm::vec3(0.0f), GemEnding::kFlight);
    engine::Tweens::DoScale(gem, glm::vec3(scale), GemEnding::kFlight);
    return engine::Tweens::DoLocalRotate(gem, glm::vec3(0.0f), GemEnding::kFlight);
}

}  // namespace

void GemEnding::Start() { Setup(); }

void GemEnding::Setup() { stack::ShowOneOf(Castles); }

void GemEnding::StartEnding() {
    if (started_) return;
    started_ = true;
    // The line's follow step stops with her forward motion, so the gems stay where they are.
    PlayerMovement* runner = stack::Runner();
    if (runner) runner->CanMoveForword = false;
    const GemReference* line = stack::Line();
    const GameManager* manager = stack::Manager();
    if (auto* camera = manager ? dynamic_cast<CamFollow*>(manager->movingCamera.get()) : nullptr)
        if (line && line->MainObj) camera->Target = &line->MainObj->gameObject();
    StartRoutine(MoveGemsToCrown());
}

engine::Routine GemEnding::MoveGemsToCrown() {
    co_await engine::Wait{kWait};
    GemReference* line = stack::Line();
    const std::vector<engine::Ref<GemProperties>> gems = line ? line->AllObjsToFollow : std::vector<engine::Ref<GemProperties>>{};
    for (int i = static_cast<int>(gems.size()) - 1; i >= 0; --i) {
        GemProperties* gem = gems[i].get();
        if (!gem) continue;
        if (i < static_cast<int>(CrownPoints.size()) && CrownPoints[i]) {
            FlyInto(gem->gameObject(), CrownPoints[i].get(), kSeatScale);
        } else {
            // A crown with too few seats: the gems it cannot take fade away where they stand.
            engine::Tweens::DoScale(gem->gameObject(), glm::vec3(0.0f), kFlight);
        }
        co_await engine::Wait{kGap};
    }
    GemProperties* main = line ? line->MainObj.get() : nullptr;
    if (!main) {
        co_await engine::Wait{kFlight};
        Finish();
        co_return;
    }
    FlyInto(main->gameObject(), CrownMainPoint.get(), kCentreScale).OnComplete([self = engine::Ref<GemEnding>(this)] {
        if (self) self->Finish();
    });
}

void GemEnding::Finish() {
    if (PlayerMovement* runner = stack::Runner()) runner->canCameraFollow = false;
    SetShown(Confetti, true);
    SetShown(Sparkle, true);
    if (TweenAnimation* crown = CrownAnim.get()) crown->SetEnabled(true);
    if (GameManager* manager = stack::Manager()) manager->LvlComplete(kLeaveDelay);
}

void GemEnding::Reflect(engine::TypeBuilder<GemEnding>& t) {
    t.Field("Castles", &GemEnding::Castles)
        .Field("CrownPoints", &GemEnding::CrownPoints)
        .Field("CrownMainPoint", &GemEnding::CrownMainPoint)
        .Field("Sparkle", &GemEnding::Sparkle)
        .Field("Confetti", &GemEnding::Confetti)
        .Field("CrownAnim", &GemEnding::CrownAnim)
        .Method("Setup", &GemEnding::Setup)
        .Method("StartEnding", &GemEnding::StartEnding);
}

}  // namespace game
