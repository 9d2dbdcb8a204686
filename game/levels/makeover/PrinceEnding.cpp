// The walk up the prince's steps, the rival's kick and the kiss.
#include "game/levels/makeover/PrinceEnding.h"

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "game/core/GameManager.h"
#include "game/runner/CamFollow.h"
#include "game/services/ParticleManager.h"

namespace game {
namespace {

// Drives the bride from the finish line to either a kiss or a kick. OnStartMove starts a path
// tween, and each OnUpdate counts one step and has Verify compare the climb with the meter.
// Whichever outcome comes first sets stopped_ and pauses the walk, so later steps are ignored. The
// rest runs through tween completions and delays that end in the manager's complete or fail call.
void Fire(engine::Animator* animator, const char* trigger) {
    if (animator) animator->SetTrigger(trigger);
}

// The Euler angles that turn `object` to face `target`, leaving it as it is.
glm::vec3 FacingEuler(engine::Transform& object, const glm::vec3& target) {
    // LookAt turns the object itself, so the old rotation is put back and a tween can start from
    // it.
    const glm::quat before = object.rotation();
    object.LookAt(target);
    const glm::vec3 euler = object.eulerAngles();
    object.SetRotation(before);
    return euler;
}

}  // namespace

GameManager* PrinceEnding::Manager() const {
    // Called before each read of Instance, so the lookup does not depend on an earlier caller
    // having set it.
    GameManager::SetInstance();
    return GameManager::Instance.get();
}

engine::Animator* PrinceEnding::Bride() const {
    const GameManager* manager = Manager();
    const PlayerMovementBase* player = manager ? manager->Player.get() : nullptr;
    return player ? player->PrincessAnim.get() : nullptr;
}

void PrinceEnding::OnEnable() { Setup(); }

void PrinceEnding::Setup() {
    if (!Castles.empty()) {
        // The upper bound is left out of the draw, so the result indexes the list directly.
        const int shown = engine::Random::Range(0, static_cast<int>(Castles.size()));
        // Hidden first, so that a second enabling still leaves one castle standing.
        for (std::size_t i = 0; i < Castles.size(); ++i)
            if (engine::GameObject* castle = Castles[i].get()) castle->SetActive(static_cast<int>(i) == shown);
    }
    if (princeClothMat && !princeClothes.empty()) {
        const int outfit = engine::Random::Range(0, static_cast<int>(princeClothes.size()));
        princeClothMat->SetTexture("_MainTex", princeClothes[static_cast<std::size_t>(outfit)]);
    }
}

void PrinceEnding::OnStartMove() {
    // A second touch of a finish line must not send her off again from where she stands.
    if (started_) return;
    engine::Animator* bride = Bride();
    if (!bride) return;
    // Set only once a bride is found, so a call that finds none leaves the ending free to start
    // later.
    started_ = true;
    engine::GameObject& figure = bride->gameObject();
    // The camera is pointed at the figure herself because the next step takes her away from her
    // parent.
    if (auto* follow = dynamic_cast<CamFollow*>(Manager()->movingCamera.get())) follow->Target = &figure;
    figure.transform().SetParent(nullptr, true);
    Fire(bride, "Walk");
    // Without a path she gets no tween, but started_ is already set and steps still count.
    if (const ExtraPath* walk = path.get(); walk && !walk->SmoothPoints.empty())
        pathTween = engine::Tweens::DoPath(figure, walk->SmoothPoints, kWalkSeconds);
}

void PrinceEnding::OnUpdate() {
    if (!started_ || stopped_) return;
    const int k = ++currentStepIndex;
    // With StairLength 4, steps 1 to 4 go on to Verify and step 5 lands here. A length of 0 lands
    // here on step 1, so the division below never has a zero divisor.
    if (StairLength < static_cast<float>(k)) {
        stopped_ = true;
        // The path walk has to stop before the move to the prince begins, or two tweens would move
        // the same figure.
        pathTween.Pause();
        engine::Animator* bride = Bride();
        const engine::GameObject* point = PrincePoint.get();
        if (!bride || !point) return;
        engine::Tweens::DoMove(bride->gameObject(), point->transform().position(), kToPrinceSeconds)
            .OnComplete(WhileAlive([this] { OnReachPrince(); }));
        return;
    }
    magnitude = static_cast<float>(k) / StairLength;
    Verify();
}

void PrinceEnding::Verify() {
    const GameManager* manager = Manager();
    // A missing manager or bar counts as an empty meter, which stops her at the first tested step.
    const float fill = manager && manager->playerBar ? manager->playerBar->FillAmount() : 0.0f;
    // A tie lets her pass: with StairLength 4 and a fill of 0.5, step 2 gives 0.5 and passes,
    // while step 3 gives 0.75 and fails.
    if (magnitude <= fill) return;

    stopped_ = true;
    // Steps count from 1 and rivals from 0, so a fail at step 3 takes Girls[2].
    const std::size_t at = static_cast<std::size_t>(currentStepIndex - 1);
    engine::Animator* girl = at < Girls.size() ? Girls[at].get() : nullptr;
    Fire(Bride(), "Idle");
    pathTween.Pause();
    if (!girl) {
        // A scene short of rivals still fails where the rival would have stopped her.
        Delay(kRivalWalkSeconds + kFailAfterSeconds, [this] {
            if (GameManager* m = Manager()) m->LvlFailOnEnd();
        });
        return;
    }
    Fire(girl, "Walk");
    engine::GameObject& rival = girl->gameObject();
    const glm::vec3 from = rival.transform().position();
    // Only x changes: a rival at (3, 2, 10) walks to (0, 2, 10), staying at her own height and
    // depth.
    engine::Tweens::DoMove(rival, glm::vec3(0.0f, from.y, from.z), kRivalWalkSeconds)
        .OnComplete(WhileAlive([this, girl = engine::Ref<engine::Animator>(girl)] {
            engine::Animator* arrived = girl.get();
            if (!arrived) return;
            engine::GameObject& shover = arrived->gameObject();
            engine::Tweens::DoRotate(shover, FacingEuler(shover.transform(), glm::vec3(0.0f)), 1.0f);
            arrived->SetTrigger("Kick");
            // Both delays start at the rival's arrival: the hit reaction comes 0.35 s after the
            // kick trigger and the fail 4 s after it.
            Delay(0.35f, [this] { Fire(Bride(), "groinHit"); });
            Delay(kFailAfterSeconds, [this] {
                if (GameManager* m = Manager()) m->LvlFailOnEnd();
            });
        }));
}

// Runs when the move to PrincePoint completes. The kiss waits one second, and a missing prince
// costs only his animation and the hearts; the level still completes.
void PrinceEnding::OnReachPrince() {
    Fire(Bride(), "Idle");
    Delay(1.0f, [this] {
        engine::Animator* prince = Prince.get();
        Fire(prince, "kiss");
        if (prince)
            if (ParticleManager* effects = ParticleManager::Instance.get())
                effects->spawnParticles(ParticleType::HeartStream, prince->transform().position() + glm::vec3(0.0f, 2.0f, 0.0f));
        Fire(Bride(), "kiss");
        if (GameManager* manager = Manager()) manager->LvlComplete(3.0f);
    });
}

// Tweens run on the figures, which may outlive the ending by a frame when the scene goes.
std::function<void()> PrinceEnding::WhileAlive(std::function<void()> action) {
    // The Ref is tested when the action runs, not when it is wrapped, so an ending destroyed in
    // between is never touched.
    return [self = engine::Ref<PrinceEnding>(this), action = std::move(action)] {
        if (self && action) action();
    };
}

void PrinceEnding::Delay(float t, std::function<void()> action) { StartRoutine(engine::Delay(std::move(action), t)); }

void PrinceEnding::Reflect(engine::TypeBuilder<PrinceEnding>& t) {
    t.Field("Girls", &PrinceEnding::Girls)
        .Field("Castles", &PrinceEnding::Castles)
        .Field("princeClothes", &PrinceEnding::princeClothes)
        .Field("princeClothMat", &PrinceEnding::princeClothMat)
        .Field("path", &PrinceEnding::path)
        .Field("PrincePoint", &PrinceEnding::PrincePoint)
        .Field("Prince", &PrinceEnding::Prince)
        .Field("StairLength", &PrinceEnding::StairLength)
        .Field("currentStepIndex", &PrinceEnding::currentStepIndex)
        .Field("magnitude", &PrinceEnding::magnitude)
        .Method("OnStartMove", &PrinceEnding::OnStartMove)
        .Method("OnUpdate", &PrinceEnding::OnUpdate);
}

}  // namespace game
