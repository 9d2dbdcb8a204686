// The runner's movement: start and stop, translation, ground following, steering and the timed
// speed changes.
#include "game/runner/PlayerMovement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/Maths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Physics.h"
#include "game/core/GameManager.h"
#include "game/runner/CamFollow.h"
#include "game/runner/ExtraPath.h"
#include "game/runner/FixedTouchField.h"
#include "game/runner/RunnerCues.h"

namespace game {
namespace {

// Ground more than this below her feet is a drop she falls down.
constexpr float kFallDrop = 0.5f;

using engine::Clamp01;
using engine::SmoothDamp;

void Fire(const engine::Ref<engine::Animator>& animator, const std::string& trigger) {
    if (engine::Animator* a = animator.get()) a->SetTrigger(trigger);
}


// Null when there is no manager, which makes LevelIs answer false for every type.
const LevelType* CurrentLevelType() {
    GameManager::SetInstance();
    const GameManager* manager = GameManager::Instance.get();
    return manager ? &manager->levelType : nullptr;
}

bool LevelIs(LevelType type) {
    const LevelType* current = CurrentLevelType();
    return current && *current == type;
}

// Normalised interpolation the short way round.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would take the long way, so the target is flipped.
    if (glm::dot(from, to) < 0.0f) to = -to;
    const glm::quat mixed(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                          from.z + (to.z - from.z) * t);
    // Blending the components shortens the quaternion, and only one of unit length is a pure
    // rotation.
    return glm::normalize(mixed);
}

}  // namespace

void PlayerMovement::Reset() {
    TempStop = true;
    CanMoveForword = true;
    minWidth = -RampWidth;
    maxWidth = RampWidth;
    Fire(PrincessAnim, "Idle");
    Fire(BabyAnim, "Idle");
    canCameraFollow = true;
    // tempSpeed is the base speed that boosts and slow-downs are reckoned from and return to. It
    // takes whatever ForwordSpeed is at this moment.
    tempSpeed = ForwordSpeed;
    canFollowMe = false;
    GameManager::SetInstance();
    // Without a manager, a current level or a starting position she stays where she is, and the
    // rest of the reset still holds.
    if (const GameManager* manager = GameManager::Instance.get()) {
        const LevelProperty* level = manager->CurrentLevel();
        if (const engine::GameObject* start = level ? level->StartingPosition.get() : nullptr)
            transform().SetPosition(start->transform().position());
    }
    // She stands where she was put until the ground ray says otherwise.
    desireHight = transform().localPosition().y;
}

void PlayerMovement::OnStartMove() {
    TempStop = false;
    if (CamFollow* camera = FollowCamera()) camera->gameObject().SetActive(true);
    if (engine::Animator* mother = PrincessAnim.get()) {
        mother->SetTrigger("Walk");
        if (LevelIs(LevelType::RoomDecor)) mother->SetFloat("val", 1.0f);
    }
    if (engine::Animator* baby = BabyAnim.get()) {
        if (LevelIs(LevelType::SnatchRun)) {
            baby->SetTrigger("Run");
            Delay([this] { canFollowMe = true; }, 2.0f);
        } else if (LevelIs(LevelType::BabyMakeOver)) {
            baby->SetTrigger("Crawl");
        } else {
            baby->SetTrigger("Walk");
        }
    }
}

// Resumes the run from where she stands: unlike Reset, it leaves her position, side limits and
// base speed alone.
void PlayerMovement::ResetAgain() {
    OnStartMove();
    if (engine::Collider* collider = gameObject().GetComponent<engine::Collider>()) collider->SetEnabled(true);
    if (engine::Animator* mother = PrincessAnim.get()) mother->speed = 1.0f;
}

// TempStop halts both Update's movement and FixedUpdate's steering. The speed and the last move
// direction are kept, so OnStartMove can pick the run up again.
void PlayerMovement::StopPlayer() {
    canFollowMe = false;
    TempStop = true;
    Fire(PrincessAnim, "Idle");
    Fire(BabyAnim, "Idle");
}

// With `reset` the other two arguments are ignored. The limits apply to her local x at the next
// moving Update, at once and not eased: at x -1, limits of 0 to 1.8 put her at 0 in a single
// frame.
void PlayerMovement::ChangePathArea(bool reset, float min, float max) {
    minWidth = reset ? -RampWidth : min;
    maxWidth = reset ? RampWidth : max;
}

void PlayerMovement::Hurdle(engine::GameObject* other) {
    RunnerCues::Vibrate(engine::Random::Range(55, 65));
    StartRoutine(KnockBack());
    if (LevelIs(LevelType::CrownStack)) {
        if (StackLineBase* crowns = CrownRef.get()) crowns->KillMold(other, true);
    } else if (LevelIs(LevelType::GemStack)) {
        if (StackLineBase* gems = GemRef.get()) gems->KillMold(other, true);
    }
    RunnerCues::PlaySound("Curse2", 1.0f);
}

void PlayerMovement::DoBoost(float time, float val) {
    // An active Wings object blocks further boosts; nothing is queued for later.
    if (engine::ActiveInHierarchy(Wings)) return;
    StartRoutine(Boost(time, val));
}

void PlayerMovement::Fall() {
    TempStop = true;
    if (engine::Rigidbody* body = rigidbody.get()) body->SetVelocity(glm::vec3(0.0f));
    if (engine::Animator* mother = PrincessAnim.get()) mother->applyRootMotion = true;
    // The lift survives because TempStop is already set: a moving Update would overwrite her local
    // height with desireHight. The delayed action takes the same 0.1 off again.
    transform().Translate(glm::vec3(0.0f, 0.1f, 0.0f), engine::Space::World);
    RunnerCues::Vibrate(50);
    Delay(
        [this] {
            TempStop = false;
            if (engine::Animator* mother = PrincessAnim.get()) mother->applyRootMotion = false;
            transform().Translate(glm::vec3(0.0f, -0.1f, 0.0f), engine::Space::World);
        },
        1.8f);
}

void PlayerMovement::Delay(std::function<void()> action, float seconds) {
    StartRoutine(engine::Delay(std::move(action), seconds));
}

// Each change writes the speed every frame until it is through; one that starts later does not
// stop it, so overlapping changes both write.
engine::Routine PlayerMovement::ChangeSpeed(float from, float to, float rate) {
    float t = 0.0f;
    // `rate` is the inverse of the duration in seconds: 5 takes about 0.2 s. Clamping the fraction
    // keeps a long last frame from overshooting `to`.
    while (t <= 1.0f) {
        t += engine::Time::deltaTime() * rate;
        ForwordSpeed = from + (to - from) * Clamp01(t);
        co_await engine::NextFrame();
    }
}

engine::Routine PlayerMovement::Boost(float time, float val) {
    if (TempStop) co_await engine::NextFrame();
    if (engine::Animator* baby = BabyAnim.get()) baby->speed = 1.5f;
    // The target comes from the base speed, not the current one, so boosts do not multiply: base 6
    // with `val` 1.5 gives 9 even when she is already faster. The ramp runs alongside this
    // routine, so `time` includes its 0.2 s or so.
    StartRoutine(ChangeSpeed(ForwordSpeed, tempSpeed * val, 5.0f));
    co_await engine::Wait{time};
    StartRoutine(ChangeSpeed(ForwordSpeed, tempSpeed, 5.0f));
    if (engine::Animator* baby = BabyAnim.get()) baby->speed = 1.0f;
}

// A knock that comes while an earlier one is still underway recovers to the speed the first one
// found: taking the speed of the moment would leave her slower with every knock, crawling after
// a few in a row.
engine::Routine PlayerMovement::KnockBack() {
    constexpr float kPushedBack = -3.0f;
    // The counter is 0 only for the first of several overlapping knocks, so just that one records
    // the speed; the later ones reuse it.
    if (knocks_++ == 0) knockRecovery_ = ForwordSpeed;
    const float recovery = knockRecovery_;
    struct Done {
        int& knocks;
        ~Done() { --knocks; }  // also when the routine ends early with its object
    } done{knocks_};
    float t = 0.0f;
    // About 0.1 s down to -3, half a second held there, then about 0.5 s back up. From a speed of
    // 6, the middle of the first ramp is 6 - 9 * 0.5 = 1.5; below zero she moves backwards.
    while (t < 1.0f) {
        t += engine::Time::deltaTime() * 10.0f;
        ForwordSpeed = recovery + (kPushedBack - recovery) * Clamp01(t);
        co_await engine::NextFrame();
    }
    co_await engine::Wait{0.5f};
    t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime() * 2.0f;
        ForwordSpeed = kPushedBack + (recovery - kPushedBack) * Clamp01(t);
        co_await engine::NextFrame();
    }
}

void PlayerMovement::Start() { WatchFallEnd(); }

// Uses the direction FixedUpdate last computed. The order matters: she moves first, the ground is
// then sought under her new position, and the camera and the stacks follow last so that they see
// where she ended up. The slow-down timer also runs while she is stopped.
void PlayerMovement::Update() {
    const float dt = engine::Time::deltaTime();
    WatchFallEnd();
    RunSlowTimer(dt);
    if (!TempStop) {
        transform().Translate(DesireMoveDir * dt, engine::Space::World);
        FollowGround(dt);
        // Her height comes from desireHight alone, so whatever the translation did to y is
        // replaced here.
        glm::vec3 local = transform().localPosition();
        local.x = std::max(minWidth, std::min(local.x, maxWidth));
        local.y = desireHight;
        transform().SetLocalPosition(local);
    }
    if (canCameraFollow) {
        if (CamFollow* camera = FollowCamera()) camera->follow();
    }
    if (CanMoveForword) {
        if (StackLineBase* gems = GemRef.get()) gems->LerpMethod();
        if (StackLineBase* crowns = CrownRef.get()) crowns->LerpMethod();
    }
}

// Setting SlowTimer above zero starts a slow-down; there is no other call to make. With a base
// speed of 6 she drops to 3 in about 0.2 s and, when the time is up, returns in about 0.125 s.
void PlayerMovement::RunSlowTimer(float dt) {
    if (SlowTimer <= 0.0f) return;
    SlowTimer -= dt;
    // Only a slow-down that finds her at base speed halves it; a second one just extends the time.
    if (ForwordSpeed == tempSpeed) StartRoutine(ChangeSpeed(ForwordSpeed, tempSpeed * 0.5f, 5.0f));
    // Zeroing the timer makes the next frame return at the top, so the return to base speed is
    // started once.
    if (SlowTimer <= 0.0f) {
        StartRoutine(ChangeSpeed(ForwordSpeed, tempSpeed, 8.0f));
        SlowTimer = 0.0f;
    }
}

void PlayerMovement::FollowGround(float dt) {
    unsigned mask = 0;
    for (const std::string& name : ToHitGround) {
        const int layer = engine::LayerMask::NameToLayer(name);
        // A name without a layer gives a negative number, which must not be used as a shift count.
        // Layers 3 and 8 together give 8 + 256 = 264.
        if (layer >= 0) mask |= 1u << layer;
    }
    const glm::vec3 feet = transform().position();
    engine::RaycastHit hit;
    // With no ground found, desireHight keeps its value and she carries on at the same height.
    if (!FindGround(feet, mask, hit)) return;
    // She climbs quickly and sinks slowly.
    const float factor = Clamp01(hit.point.y > desireHight ? dt * 30.0f : dt * 4.0f);
    // At 60 frames a second she closes half of the gap per frame going up and about a fifteenth
    // going down. The clamp stops a long frame from carrying her past the ground.
    desireHight += (hit.point.y - desireHight) * factor;

    // `feet` is her real height before this frame's correction, so the drop is measured before she
    // starts sinking. canFall lets the trigger fire once per fall; otherwise each frame of the
    // slow descent would fire it again.
    if (feet.y > hit.point.y + kFallDrop && canFall) {
        Fire(PrincessAnim, "Falling");
        const engine::GameObject* babyCar = car.get();
        const engine::GameObject* babyWings = Wings.get();
        if (babyCar && babyWings && !babyCar->activeInHierarchy() && !babyWings->activeInHierarchy())
            Fire(BabyAnim, "Falling");
        canFall = false;
    }
}

// The height ray. One that finds nothing, or only ground far below, may have slipped through a
// crack between two track pieces: a few rays a hand's width around her feet decide, and the
// highest ground any of them finds is hers. A real drop is below all of them.
bool PlayerMovement::FindGround(const glm::vec3& feet, unsigned mask, engine::RaycastHit& hit) const {
    constexpr float kProbe = 0.15f;
    const glm::vec3 down = -transform().up();
    // Starting one unit above her feet lets the ray hit ground that has risen past them, as on an
    // upward slope.
    const glm::vec3 from = feet + glm::vec3(0.0f, 1.0f, 0.0f);
    constexpr float kFar = std::numeric_limits<float>::infinity();
    bool found = engine::Physics::Raycast(from, down, kFar, mask, hit);
    // Feet at 2.0 over ground at 1.6 are within the 0.5 allowance, so one ray is enough. Ground at
    // 1.2 is not, and the extra rays are cast.
    if (found && feet.y <= hit.point.y + kFallDrop) return true;
    for (const glm::vec3 offset : {glm::vec3(kProbe, 0, 0), glm::vec3(-kProbe, 0, 0), glm::vec3(0, 0, kProbe),
                                   glm::vec3(0, 0, -kProbe)}) {
        engine::RaycastHit probe;
        // If the middle ray missed, the first probe to hit is taken as it is; after that only
        // higher ground replaces it. When every ray misses, the result is false and `hit` must not
        // be read.
        if (engine::Physics::Raycast(from + offset, down, kFar, mask, probe) && (!found || probe.point.y > hit.point.y)) {
            hit = probe;
            found = true;
        }
    }
    return found;
}

// The end of the mother's fall animation arms the fall detection again; the controller may be
// set or swapped after Start, so the subscription follows the field.
void PlayerMovement::WatchFallEnd() {
    // Runs every frame, so an unchanged animator, or none both times, ends it here and the handler
    // is not added twice.
    if (fallWatched_.get() == PrincessAnim.get()) return;
    // The old animator may be destroyed by now; its Ref then gives null and there is nothing to
    // unsubscribe from.
    if (engine::Animator* old = fallWatched_.get()) old->stateEnded.Unsubscribe(fallToken_);
    fallWatched_ = PrincessAnim;
    fallToken_ = 0;
    if (engine::Animator* mother = PrincessAnim.get())
        fallToken_ = mother->OnStateEnd("Falling", [this] { canFall = true; });
}

void PlayerMovement::OnDestroy() {
    // The handler captures `this`, and the animator may outlive this component, so it has to be
    // removed here.
    if (engine::Animator* mother = fallWatched_.get()) mother->stateEnded.Unsubscribe(fallToken_);
    fallWatched_.reset();
}

// Turns the drag of this physics step into a heading and a velocity; Update does the actual
// moving. While she is stopped both keep their last values.
void PlayerMovement::FixedUpdate() {
    if (TempStop) return;
    const float dt = engine::Time::fixedDeltaTime();
    const float d = FixedTouchField::NormTouchDist().x;

    // Turn, limited by the room left towards each edge: two thirds of TurnAngle each way at the
    // centre, nothing towards an edge she stands on.
    DesireAngle.y += d * static_cast<float>(TurnSpeed);
    const float x = transform().position().x;
    // With RampWidth 1.8 the span is 2.7. At x 0.9 the right side has 0.9 / 2.7, a third of
    // TurnAngle, while the left has 2.7 / 2.7, all of it. A width of zero would divide by zero, so
    // it allows no turn at all.
    const float span = 1.5f * RampWidth;
    const float left = span > 0.0f ? Clamp01((RampWidth + x) / span) : 0.0f;
    const float right = span > 0.0f ? Clamp01((RampWidth - x) / span) : 0.0f;
    const float angle = static_cast<float>(TurnAngle);
    // std::clamp needs its low bound not to exceed the high one, so TurnAngle must not be
    // negative.
    DesireAngle.y = std::clamp(DesireAngle.y, -left * angle, right * angle);
    // Only a fast drag holds the turn; otherwise she straightens up.
    if (!FixedTouchField::Pressed || std::abs(d) <= 0.1f) DesireAngle.y += (0.0f - DesireAngle.y) * Clamp01(4.0f * dt);

    // The body lags behind DesireAngle: with a step of 0.02 s it covers a tenth of the remaining
    // turn each time.
    transform().SetLocalRotation(
        Nlerp(transform().localRotation(), engine::EulerToQuat(glm::vec3(0.0f, DesireAngle.y, 0.0f)), Clamp01(5.0f * dt)));

    // The curve is read at its end only, so that one value scales the speed throughout the run.
    DesireMoveDir.z = CanMoveForword ? ForwordSpeed * MoveBehavior.Evaluate(1.0f) : 0.0f;
    // A drag of 0.01 of the screen in a 0.02 s step, with TurnSpeed 100, asks for 0.02 * 0.01 *
    // 100 * 70 = 1.4 units per second. SmoothDamp eases towards it and keeps its own rate in
    // sideVelocity_ between steps.
    const float sideways = dt * d * static_cast<float>(TurnSpeed) * 70.0f;
    DesireMoveDir.x = SmoothDamp(DesireMoveDir.x, sideways, sideVelocity_, 0.1f, dt);
}

// Null when there is no manager or its moving camera is of another kind, so callers check before
// use.
CamFollow* PlayerMovement::FollowCamera() const {
    const GameManager* manager = GameManager::Instance.get();
    return manager ? dynamic_cast<CamFollow*>(manager->movingCamera.get()) : nullptr;
}

void PlayerMovement::Reflect(engine::TypeBuilder<PlayerMovement>& t) {
    t.Inherit<PlayerMovementBase>()
        .Field("ForwordSpeed", &PlayerMovement::ForwordSpeed)
        .Field("MoveBehavior", &PlayerMovement::MoveBehavior)
        .Field("TurnSpeed", &PlayerMovement::TurnSpeed)
        .Field("TurnAngle", &PlayerMovement::TurnAngle)
        .Field("RampWidth", &PlayerMovement::RampWidth)
        .Field("ToHitGround", &PlayerMovement::ToHitGround)
        .Field("rigidbody", &PlayerMovement::rigidbody)
        .Field("BabyAnim", &PlayerMovement::BabyAnim)
        .Field("GemRef", &PlayerMovement::GemRef)
        .Field("CrownRef", &PlayerMovement::CrownRef)
        .Field("AnimBehavior", &PlayerMovement::AnimBehavior)
        .Field("car", &PlayerMovement::car)
        .Field("Wings", &PlayerMovement::Wings)
        .Field("babyCarPosition", &PlayerMovement::babyCarPosition)
        .Field("MotherWings", &PlayerMovement::MotherWings)
        .Field("Bag", &PlayerMovement::Bag)
        .Field("BagItemScale", &PlayerMovement::BagItemScale)
        .Field("husbandPosition", &PlayerMovement::husbandPosition)
        .Field("babiesHolder", &PlayerMovement::babiesHolder)
        .Field("evolutionbabies", &PlayerMovement::evolutionbabies)
        .Field("CanMoveForword", &PlayerMovement::CanMoveForword)
        .Field("canCameraFollow", &PlayerMovement::canCameraFollow)
        .Field("canFollowMe", &PlayerMovement::canFollowMe)
        .Field("canFall", &PlayerMovement::canFall)
        .Field("SlowTimer", &PlayerMovement::SlowTimer)
        .Field("minWidth", &PlayerMovement::minWidth)
        .Field("maxWidth", &PlayerMovement::maxWidth)
        .Field("desireHight", &PlayerMovement::desireHight)
        .Field("DesireMoveDir", &PlayerMovement::DesireMoveDir)
        .Field("DesireAngle", &PlayerMovement::DesireAngle)
        .Field("tempSpeed", &PlayerMovement::tempSpeed)
        .Field("currentPath", &PlayerMovement::currentPath)
        .Method("Reset", &PlayerMovement::Reset)
        .Method("OnStartMove", &PlayerMovement::OnStartMove)
        .Method("ResetAgain", &PlayerMovement::ResetAgain)
        .Method("StopPlayer", &PlayerMovement::StopPlayer)
        .Method("Fall", &PlayerMovement::Fall)
        .Method("FlipMother", &PlayerMovement::FlipMother)
        .Method("GiveBabyACar", &PlayerMovement::GiveBabyACar)
        .Method("GiveBabyAWing", &PlayerMovement::GiveBabyAWing)
        .Method("GiveMotherAWing", &PlayerMovement::GiveMotherAWing)
        .Method("OnCaught", &PlayerMovement::OnCaught);
}

}  // namespace game
