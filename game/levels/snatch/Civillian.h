// A civilian on the snatch-run track. Touched by the player it loses what it holds to her bag
// and, half a second later, runs after her as one of the crowd's chasers. A chaser runs at about
// her speed and keeps near her lane; within 0.2 units it catches her (the level fails); it falls
// when it runs into anything tagged "Hurdle" and gives up more than 20 units behind. The crowd's
// two notices (finish line, player stopped) stop it.
//
// Animator parameters it sets: triggers "Run" and "Idle", bools "BootyDance", "die", "punch".
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/levels/snatch/SnatchTypes.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

class CrowdManager;

class Civillian : public engine::Component {
public:
    /// Units a chaser may fall behind before it gives up.
    static constexpr float kGiveUpDistance = 20.0f;
    /// Within this distance a chaser aims straight at the player ...
    static constexpr float kCloseDistance = 1.0f;
    /// ... and within this one it catches her.
    static constexpr float kCatchDistance = 0.2f;
    /// Sideways position beyond which a chaser steers back towards the middle.
    static constexpr float kLaneEdge = 3.0f;
    /// Seconds from the touch to the start of the chase.
    static constexpr float kChaseDelay = 0.5f;

    // --- settings (per civilian) ---
    /// A DancingBaby dances while it waits.
    civilType type = civilType::Baby;
    /// Item: the touch takes PickPocketItem into the player's bag.
    stealItem item = stealItem::None;
    /// The civilian's animations; may be absent.
    engine::Ref<engine::Animator> anim;
    /// What it holds; may be absent.
    engine::Ref<engine::GameObject> PickPocketItem;
    /// Hidden when the player touches it (the "steal me" marker); may be absent.
    engine::Ref<engine::GameObject> visual;
    /// Shown now and then by the crowd; may be absent.
    engine::Ref<engine::GameObject> emoji;
    /// Shown while it chases; may be absent.
    engine::Ref<engine::GameObject> Trail;
    /// Where it aims relative to the player, world units. x is drawn when it first runs; y and z
    /// come from data (0 and 0 aim at her).
    glm::vec3 offset{0.0f};

    // --- run-time state ---
    /// True while it chases.
    bool canFollow = false;
    /// Units per second; drawn within 1 of the player's forward speed when it first runs.
    float speed = 0.0f;
    /// Units moved this frame.
    float step = 0.0f;
    /// Units from the player after this frame's move.
    float Distance = 0.0f;
    /// This frame's aim point.
    glm::vec3 desirePos{0.0f};

    /// The player's touch: hand over the held item, then join the chase 0.5 s later.
    void OnPlayerSteal();
    /// Stops chasing where it is and leaves the crowd.
    void OnStop();
    /// Chases again and rejoins the crowd.
    void Resume();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<Civillian>& t);

private:
    void SetProperties();
    void SetAnimation();
    void OnDie();
    void HitPlayer();
    void FaceCamera();
    void TellTheChase();
    void Delay(std::function<void()> action, float time);
    engine::Routine SubscribeLater();
    void Unsubscribe();

    engine::Ref<CrowdManager> subscribed_;
    engine::Event<>::Token finishToken_ = 0;
    engine::Event<>::Token stopToken_ = 0;
    bool itemTaken_ = false;  // the held item went to the bag and is no longer the civilian's
};

}  // namespace game
