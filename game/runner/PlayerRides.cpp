// The runner's rides and special actions: the scripted walk, the spin, the car, wings and rocket
// rewards, stealing into the bag and being caught.
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/runner/CrowdBase.h"
#include "game/runner/ExtraPath.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerCues.h"
#include "game/runner/RunnerScene.h"

namespace game {
namespace {

// Scripts the moments when she or the baby leaves ordinary running, with tweens, delayed calls and
// two routines doing the work over several frames. TempStop is the shared hold: the path walk, the
// rocket ride and being caught set it, the rocket clears it on landing, and the walk leaves that
// to its callback. Rewards move the meter on the call itself, except the rocket, which pays on
// landing. Objects used in later frames are held as Refs and looked up again, since they may be
// gone by then.
constexpr float kWalkSpeed = 3.0f;            // units per second along a scripted path
constexpr float kRocketReach = -0.644f;       // z from the rocket where she takes hold of it
constexpr float kRewardMeter = 1.0f;          // the car and wing rewards
constexpr float kRocketMeter = 0.5f;
constexpr float kStolenMeter = 0.1f;
// The bag (made at scale 1) swells a little with every item that lands in it, up to half as big
// again, with a short bulge as the item drops in.
constexpr float kBagSwell = 1.08f;
constexpr float kBagFullest = 1.5f;
constexpr float kBagBulge = 1.15f;
constexpr float kBagBulgeSeconds = 0.12f;

// Grows the bag by one stolen item, seen as a bulge that settles.
void Swell(engine::GameObject& bag) {
    // From scale 1 the bag bulges to 1.08 × 1.15 = 1.242 and settles at 1.08. The cap applies to
    // the settled size, so a full bag still bulges, to 1.5 × 1.15 = 1.725, before returning to
    // 1.5.
    const glm::vec3 scale = bag.transform().localScale();
    const glm::vec3 next = glm::min(scale * kBagSwell, glm::vec3(kBagFullest));
    engine::Tweens::DoScale(bag, next * kBagBulge, kBagBulgeSeconds).OnComplete([ref = engine::Ref<engine::GameObject>(&bag), next] {
        if (engine::GameObject* b = ref.get()) engine::Tweens::DoScale(*b, next, kBagBulgeSeconds);
    });
}


void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

engine::GameObject* ModelOf(const engine::Ref<engine::Animator>& animator) {
    engine::Animator* a = animator.get();
    return a ? &a->gameObject() : nullptr;
}

}  // namespace

void PlayerMovement::ExtraPath(game::ExtraPath* path, std::function<void()> OnComplete) {
    // A request made while she is held is dropped whole: its OnComplete is not kept for later and
    // does not run.
    if (TempStop || !path) return;
    currentPath = path;
    // Taken before the routine starts, so that a second request is turned away from here on.
    TempStop = true;
    if (engine::Rigidbody* body = rigidbody.get()) body->SetVelocity(glm::vec3(0.0f));
    StartRoutine(WalkPath(path->PointPositions(), std::move(OnComplete)));
}

engine::Routine PlayerMovement::WalkPath(std::vector<glm::vec3> points, std::function<void()> onComplete) {
    if (engine::Animator* mother = PrincessAnim.get()) mother->SetTrigger("Walk");
    for (const glm::vec3& point : points) {
        // Each leg starts from where she stands, so the first one joins the path from any
        // position. An empty list skips straight to the callback.
        const glm::vec3 from = transform().position();
        const float distance = glm::distance(from, point);
        float t = 0.0f;
        while (t < 1.0f) {
            // Here t is the share of the leg covered; dividing by its length keeps the pace even,
            // so 6 units take about 2 seconds. A leg of zero length finishes at once instead of
            // dividing by zero.
            t = distance > 0.0f ? t + engine::Time::smoothDeltaTime() / distance * kWalkSpeed : 1.0f;
            // The clamp matters on the last step, where t may pass 1 and would carry her beyond
            // the point.
            transform().SetPosition(from + (point - from) * std::clamp(t, 0.0f, 1.0f));
            co_await engine::NextFrame();
        }
    }
    // TempStop is still set here, so the callback is the place to release her.
    if (onComplete) onComplete();
}

void PlayerMovement::FlipMother() {
    engine::Animator* mother = PrincessAnim.get();
    if (!mother) return;
    engine::GameObject& model = mother->gameObject();
    mother->applyRootMotion = true;
    const engine::Ref<engine::Animator> animator(mother);
    const auto rootMotionOff = [animator] {
        if (engine::Animator* a = animator.get()) a->applyRootMotion = false;
    };
    const engine::Ref<engine::GameObject> modelRef(&model);
    // The target is a whole turn from the current angles, which needs FastBeyond360: by the
    // shortest way there would be nothing to turn.
    engine::Tweens::DoRotate(model, model.transform().eulerAngles() + glm::vec3(0.0f, -360.0f, 0.0f), 1.0f,
                             engine::RotateMode::FastBeyond360)
        .OnComplete([modelRef, rootMotionOff] {
            engine::GameObject* m = modelRef.get();
            // The comparison is exact and in world space, so even a slight deviation takes the
            // half-second turn below. Root motion goes off on both branches, also when the model
            // has gone.
            if (!m || m->transform().rotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
                rootMotionOff();
                return;
            }
            // A turned body leaves the model off straight: it turns back the short way.
            engine::Tweens::DoRotate(*m, glm::vec3(0.0f), 0.5f, engine::RotateMode::Fast).OnComplete(rootMotionOff);
        });
}

void PlayerMovement::GiveBabyACar() {
    runner::MoveBar(kRewardMeter);
    Delay(
        [this] {
            // Car and wings exclude each other, and the later reward wins. Hiding the wings also
            // lets stolen items boost her again.
            Show(Wings, false);
            Show(car, true);
            if (engine::GameObject* baby = ModelOf(BabyAnim)) {
                if (const engine::GameObject* seat = babyCarPosition.get())
                    baby->transform().SetPositionAndRotation(seat->transform().position(), seat->transform().rotation());
            }
            if (engine::Animator* baby = BabyAnim.get()) baby->SetTrigger("CarSit");
        },
        0.5f);
}

void PlayerMovement::GiveBabyAWing() {
    if (runner::LevelIs(LevelType::SnatchRun)) {
        // Counted from tempSpeed and not from the current speed, so a repeated reward does not add
        // up: with a base of 10 it gives 13 each time.
        ForwordSpeed = tempSpeed + 3.0f;
        if (engine::GameObject* wings = Wings.get())
            if (engine::Animator* flap = wings->GetComponentInChildren<engine::Animator>(true)) flap->speed = 2.0f;
        Show(ElectricTrail, true);
    }
    runner::MoveBar(kRewardMeter);
    Delay(
        [this] {
            Show(car, false);
            Show(Wings, true);
            // Babies dressed up or choosing a career keep their pose under the wings.
            if (!runner::LevelIs(LevelType::CareerSelection) && !runner::LevelIs(LevelType::BabyMakeOver))
                if (engine::Animator* baby = BabyAnim.get()) baby->SetTrigger("fly");
        },
        0.2f);
}

void PlayerMovement::GiveMotherAWing() {
    runner::MoveBar(kRewardMeter);
    // Leaves Wings and car alone, so the baby's ride and the checks that depend on it are
    // unaffected.
    Delay([this] { Show(MotherWings, true); }, 0.2f);
}

void PlayerMovement::GiveMe_RocketRide(engine::GameObject* rocketPos, engine::GameObject* EndPoint,
                                       engine::GameObject* Flames) {
    if (!rocketPos || !EndPoint) return;
    // Flames may be null, because Show skips an empty reference; the rocket and the end point are
    // required.
    StartRoutine(RocketRide(rocketPos, EndPoint, Flames));
}

engine::Routine PlayerMovement::RocketRide(engine::Ref<engine::GameObject> rocket, engine::Ref<engine::GameObject> endPoint,
                                           engine::Ref<engine::GameObject> flames) {
    TempStop = true;
    // The offset is negative, so she stops 0.644 units short of the rocket on z.
    const engine::Tween walk = engine::Tweens::DoMove(
        gameObject(), rocket.get()->transform().position() + glm::vec3(0.0f, 0.0f, kRocketReach), 1.0f);
    // Waits for the tween itself and not for a fixed second, so the hold starts only once the walk
    // has ended.
    engine::WaitUntil walked{[walk] { return !walk.IsActive(); }};
    co_await walked;

    const bool babyHolds = runner::LevelIs(LevelType::SnatchRun) || runner::LevelIs(LevelType::BabyMakeOver);
    if (engine::Animator* holder = (babyHolds ? BabyAnim : PrincessAnim).get()) holder->SetTrigger("HoldRocket");
    co_await engine::Wait{1.0f};

    engine::GameObject* ship = rocket.get();
    const engine::GameObject* end = endPoint.get();
    // Two waits have passed since the start, so both objects are looked up again. If either has
    // gone she is released here, as the landing that normally frees her will not come.
    if (!ship || !end) {
        TempStop = false;
        co_return;
    }
    // As her child the rocket follows both the flight and the turn without tweens of its own.
    ship->transform().SetParent(&transform(), true);
    Show(flames, true);
    // Lasts 3 seconds like the flight below, so the full turn ends as she lands.
    engine::Tweens::DoRotate(gameObject(), transform().eulerAngles() + glm::vec3(0.0f, 360.0f, 0.0f), 3.0f,
                             engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::InSine);
    // Copied now, so that the landing does not depend on the end point still existing.
    const float landing = end->transform().position().y;
    engine::Tweens::DoMove(gameObject(), end->transform().position(), 3.0f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([this, rocket, landing] {
            if (engine::GameObject* r = rocket.get()) {
                r->SetActive(false);
                r->transform().SetParent(nullptr, true);
                runner::Burst(ParticleType::Poof, r->transform().position());
            }
            // The ground ray brings her down from here.
            desireHight = landing;
            runner::MoveBar(kRocketMeter);
            TempStop = false;
            // With a baby the walk trigger goes to it a second after landing; without one the
            // mother gets it at once.
            if (BabyAnim)
                Delay(
                    [this] {
                        if (engine::Animator* baby = BabyAnim.get()) baby->SetTrigger("Walk");
                    },
                    1.0f);
            else if (engine::Animator* mother = PrincessAnim.get())
                mother->SetTrigger("Walk");
        });
}

void PlayerMovement::DoStealItem(engine::GameObject* pickPocket, ItemType type) {
    if (!pickPocket) return;
    // A flying baby does not reach. Otherwise the side comes from world x, and an item level with
    // her counts as left.
    if (!engine::ActiveInHierarchy(Wings))
        if (engine::Animator* baby = BabyAnim.get())
            baby->SetBool(pickPocket->transform().position().x > transform().position().x ? "PickR" : "PickL", true);
    PutObjInBag(pickPocket, type);
    RunnerCues::PlaySound("Pick1", 0.5f);
}

void PlayerMovement::PutObjInBag(engine::GameObject* obj, ItemType type) {
    if (!obj) return;
    // Without a bag the item stays where it is, but the boost, the vibration and the meter change
    // still follow.
    if (engine::GameObject* bag = Bag.get()) {
        obj->transform().SetParent(&bag->transform(), true);
        // A hop into the bag's origin, in the bag's space so that it lands while she runs on.
        const glm::vec3 start = obj->transform().localPosition();
        const engine::Ref<engine::GameObject> item(obj);
        engine::Tweens::DoFloat(
            item, [] { return 0.0f; },
            [item, start](float t) {
                engine::GameObject* o = item.get();
                if (!o) return;
                glm::vec3 at = start * (1.0f - t);
                // The term 4t(1 - t) is 0 at both ends and 1 halfway, so the hop peaks 3 units up:
                // from (2, 0, 4) the item is at (1, 3, 2) when t is 0.5.
                at.y += 3.0f * 4.0f * t * (1.0f - t);
                o->transform().SetLocalPosition(at);
            },
            1.0f, 1.0f)
            .SetEase(engine::Ease::Linear)
            .OnComplete([item, bagRef = engine::Ref<engine::GameObject>(bag)] {
                // The item is hidden, not destroyed, and remains a child of the bag.
                if (engine::GameObject* o = item.get()) o->SetActive(false);
                if (engine::GameObject* b = bagRef.get()) Swell(*b);
            });
        // Runs for the same second as the hop, so the item reaches the bag at scale 0.
        engine::Tween shrink = engine::Tweens::DoScale(*obj, 0.0f, 1.0f);
        if (!BagItemScale.empty()) shrink.SetEase(BagItemScale);
    }
    if (!engine::ActiveInHierarchy(Wings)) DoBoost(0.3f, 1.2f);
    RunnerCues::Vibrate(50);
    runner::MoveBar(type == ItemType::Good ? kStolenMeter : -kStolenMeter);
}

void PlayerMovement::OnCaught() {
    TempStop = true;
    if (engine::Animator* baby = BabyAnim.get()) baby->SetBool("Cry", true);
    // Cleared before the crowd is told to stop, so its listeners already see that she may not be
    // followed.
    canFollowMe = false;
    // With her collider off, nothing on the track reacts to her after the catch; ResetAgain
    // enables it for a revive.
    if (engine::Collider* body = gameObject().GetComponent<engine::Collider>()) body->SetEnabled(false);
    if (CrowdBase* crowd = runner::Crowd()) crowd->OnPlayerStop.Invoke();
    if (GameManager* manager = runner::Manager()) manager->LvlFail();
}

}  // namespace game
