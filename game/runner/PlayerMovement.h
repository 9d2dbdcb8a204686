// The running mother. Once the run starts she moves along world +z at a speed that other parts
// slow, boost or knock back; finger drags on the steering area push her sideways and turn her
// body; she stays inside the track's width and follows the ground's height with a ray. Every
// frame she also places the follow camera and lets the stack she carries sway.
//
//   Reset / OnStartMove / ResetAgain / StopPlayer   standing, running, resumed, stopped
//   ChangePathArea                                  the sideways limits
//   SlowTimer, DoBoost, Hurdle                      speed changes (timed, may overlap)
//   Fall                                            a scripted stumble and recovery
//   ExtraPath, FlipMother                           a scripted walk, a spin on a grade rise
//   GiveBabyACar / GiveBabyAWing / GiveMotherAWing / GiveMe_RocketRide    the ramp rewards
//   DoStealItem, PutObjInBag, OnCaught              the snatch run's bag and its end
//
// Frame order: Update runs the slow-down timer, the forward and sideways translation, the ground
// ray and the camera; FixedUpdate (each physics step) turns drags into steering.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Curve.h"
#include "game/core/LevelParts.h"
#include "game/core/ItemType.h"
#include "game/runner/StackLineBase.h"

namespace engine {
template <class C>
class TypeBuilder;
class Rigidbody;
struct RaycastHit;
}  // namespace engine

namespace game {

class CamFollow;
class ExtraPath;

class PlayerMovement : public PlayerMovementBase {
public:
    // --- settings (per scene) ---
    /// Units per second, the current forward speed. Its value at Reset is the base speed that
    /// every speed change returns to. 10 by default.
    float ForwordSpeed = 10.0f;
    /// Factor on the forward speed, read at time 1 only. 1 everywhere by default.
    engine::Curve MoveBehavior = engine::Curve::Constant(1.0f);
    /// Steering gain. 50 by default.
    int TurnSpeed = 50;
    /// Degrees, the largest body turn. 30 by default.
    int TurnAngle = 30;
    /// Half the track's width in world units; the sideways limits at Reset. 3 by default.
    float RampWidth = 3.0f;
    /// Layer names the height ray takes for ground. "Ground" by default; empty finds no ground.
    std::vector<std::string> ToHitGround{"Ground"};
    /// Her rigid body; its velocity is cleared when she falls. May be absent.
    engine::Ref<engine::Rigidbody> rigidbody;
    /// The baby's animation controller (the mother's is the base's PrincessAnim); either may be
    /// absent. The end of the mother's "Falling" state arms the fall detection again.
    engine::Ref<engine::Animator> BabyAnim;
    /// The line she pushes in gem and crown levels; absent elsewhere.
    engine::Ref<StackLineBase> GemRef;
    engine::Ref<StackLineBase> CrownRef;
    /// An easing curve the stack levels borrow for their tweens.
    engine::Curve AnimBehavior;
    /// The baby's car and wings rides; a shown ride keeps the baby from falling, and the wings
    /// stop boosts. Either may be absent.
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::GameObject> Wings;
    /// Where the baby sits in the car.
    engine::Ref<engine::GameObject> babyCarPosition;
    /// The mother's wings ride; may be absent.
    engine::Ref<engine::GameObject> MotherWings;
    /// The baby's bag that stolen items fly into; may be absent.
    engine::Ref<engine::GameObject> Bag;
    /// Ease of an item shrinking into the bag, over 0..1; the game's default ease when empty.
    engine::Curve BagItemScale;
    /// Where a chosen father stands beside her (baby-raise levels).
    engine::Ref<engine::GameObject> husbandPosition;
    /// The node that carries the child figures; it leaves her at the stairs and climbs them.
    engine::Ref<engine::GameObject> babiesHolder;
    /// The life-stage figures under babiesHolder, youngest first; the last one is the grown-up.
    std::vector<engine::Ref<engine::Animator>> evolutionbabies;

    // --- run-time state ---
    /// False: the forward speed is taken as 0 (steering still works) and the stack does not sway.
    bool CanMoveForword = true;
    /// The follow camera is placed every frame while set.
    bool canCameraFollow = true;
    /// The snatch-run crowd may follow her.
    bool canFollowMe = false;
    /// Fall detection is armed.
    bool canFall = true;
    /// Seconds of a pending slow-down: setting it above 0 halves her speed for about that long.
    float SlowTimer = 0.0f;
    /// Current limits of her local x.
    float minWidth = -3.0f;
    float maxWidth = 3.0f;
    /// The smoothed ground height her local y is set to.
    float desireHight = 0.0f;
    /// Units per second: x sideways, z forward, y stays 0.
    glm::vec3 DesireMoveDir{0.0f};
    /// Euler degrees of the wanted body turn; only y is used.
    glm::vec3 DesireAngle{0.0f};
    /// The base speed, taken from ForwordSpeed at Reset.
    float tempSpeed = 10.0f;
    /// The path she walks or walked last.
    engine::Ref<game::ExtraPath> currentPath;

    // --- operations ---
    /// Standing at the current level's start (the level controller calls it at scene set-up).
    void Reset() override;
    /// Starts running (the level controller, at the first press).
    void OnStartMove() override;
    /// Runs on after a revive: moving, her collider enabled, the mother's animation at speed 1.
    void ResetAgain() override;
    /// Stops and stands.
    void StopPlayer() override;
    /// With `reset` the limits go back to ±RampWidth; otherwise they become `min` … `max`.
    void ChangePathArea(bool reset, float min, float max);
    /// Bumps into an obstacle of a stack level: knocked back, and the line loses an item. `other`
    /// is the object whose collider entered the obstacle (an item of the line or her own body).
    void Hurdle(engine::GameObject* other);
    /// A boost to `val` times the base speed for `time` seconds; none while the baby has wings.
    void DoBoost(float time, float val);
    /// Stumbles: held for 1.8 s while her animation drives her, then runs on.
    void Fall();
    /// Waits `seconds`, then runs `action` if it is set.
    void Delay(std::function<void()> action, float seconds);

    // --- rides and special actions ---
    /// Walks her at 3 units per second through the path's points, then runs `OnComplete`. She
    /// stays held afterwards: the caller releases her. Ignored while she is held.
    void ExtraPath(game::ExtraPath* path, std::function<void()> OnComplete);
    /// One full spin of her model while her animation drives her (a grade rise).
    void FlipMother();
    /// The car reward: the meter rises by 1; half a second later the baby sits in the car.
    void GiveBabyACar();
    /// The baby's wings reward: the meter rises by 1 and the baby flies; in a snatch run the
    /// base speed also rises by 3 for the rest of the level.
    void GiveBabyAWing();
    /// The mother's wings reward: the meter rises by 1 and her wings show.
    void GiveMotherAWing();
    /// The rocket reward: she walks to the rocket, takes hold of it, and flies with a full turn to
    /// `EndPoint`, where she runs on from its height. `Flames` show during the flight.
    void GiveMe_RocketRide(engine::GameObject* rocketPos, engine::GameObject* EndPoint, engine::GameObject* Flames);
    /// Steals `pickPocket` into the bag: the baby reaches for it on its side, and a good item
    /// raises the meter by 0.1 where a bad one lowers it.
    void DoStealItem(engine::GameObject* pickPocket, ItemType type);
    /// Throws `obj` into the bag, with a short boost unless the baby flies.
    void PutObjInBag(engine::GameObject* obj, ItemType type);
    /// Caught stealing: she stops, the baby cries, the crowd stops and the level fails.
    void OnCaught();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<PlayerMovement>& t);

private:
    engine::Routine ChangeSpeed(float from, float to, float rate);
    engine::Routine Boost(float time, float val);
    engine::Routine KnockBack();
    engine::Routine WalkPath(std::vector<glm::vec3> points, std::function<void()> onComplete);
    engine::Routine RocketRide(engine::Ref<engine::GameObject> rocket, engine::Ref<engine::GameObject> endPoint,
                               engine::Ref<engine::GameObject> flames);
    void RunSlowTimer(float dt);
    void FollowGround(float dt);
    bool FindGround(const glm::vec3& feet, unsigned mask, engine::RaycastHit& hit) const;
    void WatchFallEnd();
    CamFollow* FollowCamera() const;

    float sideVelocity_ = 0.0f;  // smoothing state of DesireMoveDir.x, kept between steps
    int knocks_ = 0;             // knock-backs underway
    float knockRecovery_ = 0.0f; // the speed the first of them found
    engine::Ref<engine::Animator> fallWatched_;
    engine::Event<const std::string&>::Token fallToken_ = 0;
};

}  // namespace game
