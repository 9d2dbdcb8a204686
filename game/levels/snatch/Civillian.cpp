// The civilians' touch, chase, fall and stop.
#include "game/levels/snatch/Civillian.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/levels/snatch/CrowdManager.h"
#include "game/levels/snatch/SnatchScene.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Tween.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerCues.h"
#include "game/runner/RunnerScene.h"

namespace game {
namespace {

// The hop of a civilian that turns to chase: up and down again, in units and seconds.
constexpr float kTellHop = 0.35f;
// This is the time for one direction; the whole hop takes 0.3 s.
constexpr float kTellHopSeconds = 0.15f;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Steps at most maxStep along the straight line and lands exactly on the target instead of
// overshooting: from 0 towards 3 with a step of 0.5 gives 0.5, from 2.8 gives 3. The zero-length
// test keeps the division below from dividing by zero.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    if (length <= maxStep || length == 0.0f) return to;
    return from + d / length * maxStep;
}

}  // namespace

void Civillian::Start() {
    SetProperties();
    SetAnimation();
}

// With a player whose forward speed is 6 the draw lies between 5 and 7, so some chasers gain on
// her and others fall behind. Without a player the draw is centred on the speed set in data.
void Civillian::SetProperties() {
    const PlayerMovement* player = snatch::Player();
    const float forward = player ? player->ForwordSpeed : speed;
    speed = engine::Random::Range(forward - 1.0f, forward + 1.0f);
    // Whole-number arguments, so the first sideways offset is a whole unit; Update later replaces
    // it with fractions or zero.
    offset.x = static_cast<float>(engine::Random::Range(-1, 1));
}

void Civillian::SetAnimation() {
    if (type == civilType::DancingBaby && anim) anim->SetBool("BootyDance", true);
}

// The crowd's notices are taken a second after the civilian shows, so that a level's content
// settles (and the crowd exists) first.
void Civillian::OnEnable() { StartRoutine(SubscribeLater()); }

engine::Routine Civillian::SubscribeLater() {
    co_await engine::Wait{1.0f};
    // Drops the tokens of an earlier enabling first, so that a notice isn't delivered twice.
    Unsubscribe();
    CrowdManager* crowd = snatch::Crowd();
    if (!crowd) co_return;
    subscribed_ = crowd;
    // The listeners hold a reference instead of a bare pointer, so a notice raised after this
    // civilian is gone does nothing.
    const engine::Ref<Civillian> self(this);
    finishToken_ = crowd->OnLvlFinish.Subscribe([self] {
        if (Civillian* c = self.get()) c->OnStop();
    });
    stopToken_ = crowd->OnPlayerStop.Subscribe([self] {
        if (Civillian* c = self.get()) c->OnStop();
    });
}

void Civillian::OnDisable() { Unsubscribe(); }

// Works on the crowd stored at subscription, not the scene's current one, because the tokens
// belong to the crowd that issued them. Calling it with no subscription just clears the fields.
void Civillian::Unsubscribe() {
    if (CrowdManager* crowd = subscribed_.get()) {
        crowd->OnLvlFinish.Unsubscribe(finishToken_);
        crowd->OnPlayerStop.Unsubscribe(stopToken_);
    }
    subscribed_.reset();
    finishToken_ = stopToken_ = 0;
}

// A hurdle matters only during a chase, so a waiting civilian that overlaps one stays standing.
// The player's touch counts in either state.
void Civillian::OnTriggerEnter(engine::Collider& other) {
    if (snatch::Tagged(other, "Player")) {
        OnPlayerSteal();
        Show(visual, false);
    } else if (snatch::Tagged(other, "Hurdle") && canFollow) {
        OnDie();
    }
}

void Civillian::OnPlayerSteal() {
    // Leaves its parent, so the chase is not tied to the piece of level it was placed under.
    transform().SetParent(nullptr, true);
    // What it held is taken once: a chaser that touches her again has nothing left to lose.
    if (engine::GameObject* held = PickPocketItem.get(); held && !itemTaken_) {
        // The held object is made visible whatever `item` says; only stealItem::Item goes on to
        // the bag.
        held->SetActive(true);
        if (item == stealItem::Item) {
            itemTaken_ = true;
            runner::Burst(ParticleType::Poof, held->transform().position());
            if (PlayerMovement* player = snatch::Player()) player->DoStealItem(held, ItemType::Good);
        }
    }
    // Bumping into someone with nothing to take is still heard.
    if (item != stealItem::Item || !PickPocketItem) RunnerCues::PlaySound("Curse3", 0.5f);
    Delay(
        [this] {
            if (anim) anim->SetTrigger("Run");
            Show(Trail, true);
            // Tested before the crowd call below, while canFollow still tells whether this
            // civilian was chasing before the touch. This path doesn't set canFollow itself,
            // unlike Resume.
            if (!canFollow) TellTheChase();  // a chaser touched again is chasing already
            if (CrowdManager* crowd = snatch::Crowd()) crowd->Remove_Add_Last(this);
        },
        kChaseDelay);
}

// The turn to chase is told at once: the angry face pops up, the figure hops and shouts.
void Civillian::TellTheChase() {
    if (engine::GameObject* face = emoji.get()) {
        face->SetActive(false);  // a face already up pops again
        face->SetActive(true);
    }
    // The hop needs a figure on an object of its own: Update sets this object's position each
    // frame of the chase and would fight a height tween on it.
    if (engine::Animator* figure = anim.get(); figure && &figure->gameObject() != &gameObject()) {
        engine::GameObject& body = figure->gameObject();
        // The second loop plays the first in reverse, so a figure at local height 0 goes to 0.35
        // and back to 0.
        engine::Tweens::DoLocalMoveY(body, body.transform().localPosition().y + kTellHop, kTellHopSeconds)
            .SetLoops(2, engine::LoopType::Yoyo);
    }
    RunnerCues::PlaySound("Curse2", 0.7f);
}

// Clearing canFollow makes Update skip the chase from the next frame on; the object stays active,
// so the fallen figure remains on the track.
void Civillian::OnDie() {
    Show(Trail, false);
    if (CrowdManager* crowd = snatch::Crowd()) crowd->RemoveItem(this);
    canFollow = false;
    if (anim) anim->SetBool("die", true);
}

// The crowd's notices reach every subscribed civilian, so this also runs on ones that never
// chased.
void Civillian::OnStop() {
    canFollow = false;
    if (anim) anim->SetTrigger("Idle");
    if (CrowdManager* crowd = snatch::Crowd()) crowd->RemoveItem(this);
}

void Civillian::Resume() {
    if (anim) anim->SetTrigger("Run");
    canFollow = true;
    if (CrowdManager* crowd = snatch::Crowd()) crowd->Remove_Add_Last(this);
}

// Update calls this on each frame within catching distance, so OnCaught can be called repeatedly
// until canFollow or the player's canFollowMe turns false.
void Civillian::HitPlayer() {
    if (anim) anim->SetBool("punch", true);
    if (PlayerMovement* player = snatch::Player()) player->OnCaught();
}

void Civillian::FaceCamera() {
    engine::GameObject* shown = emoji.get();
    const engine::GameObject* camera = snatch::MainCamera();
    if (!shown || !shown->activeInHierarchy() || !camera) return;
    // Points from the camera to the face, and the face looks further along it: with the camera at
    // z 0 and the face at z 5 it looks at z 10, turning its forward axis away from the camera.
    const glm::vec3 away = shown->transform().position() - camera->transform().position();
    if (glm::length(away) > 0.0f) shown->transform().LookAt(shown->transform().position() + away);
}

void Civillian::Update() {
    FaceCamera();
    PlayerMovement* player = snatch::Player();
    if (!canFollow || !player || !player->canFollowMe) return;

    step = speed * engine::Time::deltaTime();
    const glm::vec3 target = player->transform().position();
    const glm::vec3 own = transform().position();
    // Height is taken from the civilian itself, not the player, so with offset.y at 0 it keeps its
    // own level when she is higher or lower.
    desirePos = glm::vec3(target.x + offset.x, own.y + offset.y, target.z + offset.z);
    const glm::vec3 moved = MoveTowards(own, desirePos, step);
    transform().SetPosition(moved);
    Distance = glm::distance(target, moved);
    // At distance 0 there is no direction to look in, so the old rotation stays.
    if (Distance > 0.0f) transform().LookAt(target);

    // The new offset takes effect next frame and shifts the aim point to the inner side of the
    // player. It is drawn again on each frame spent beyond the edge.
    if (moved.x > kLaneEdge)
        offset.x = engine::Random::Range(-1.0f, -0.1f);
    else if (moved.x < -kLaneEdge)
        offset.x = engine::Random::Range(0.1f, 1.0f);

    // Leaves the crowd before switching itself off, and returns so that the catch test is not
    // reached.
    if (Distance > kGiveUpDistance) {
        OnStop();
        gameObject().SetActive(false);
        return;
    }
    // A sideways offset of 0.5 would hold the chaser about 0.5 units beside her, outside the 0.2
    // needed to catch. The zero stays until the lane edge draws a new offset.
    if (Distance < kCloseDistance) offset.x = 0.0f;
    if (Distance < kCatchDistance) HitPlayer();
}

void Civillian::Delay(std::function<void()> action, float time) { StartRoutine(engine::Delay(std::move(action), time)); }

// Scene data refers to these members by the quoted names, so renaming a string breaks existing
// content.
void Civillian::Reflect(engine::TypeBuilder<Civillian>& t) {
    t.Field("type", &Civillian::type)
        .Field("item", &Civillian::item)
        .Field("anim", &Civillian::anim)
        .Field("PickPocketItem", &Civillian::PickPocketItem)
        .Field("canFollow", &Civillian::canFollow)
        .Field("speed", &Civillian::speed)
        .Field("offset", &Civillian::offset)
        .Field("visual", &Civillian::visual)
        .Field("emoji", &Civillian::emoji)
        .Field("Trail", &Civillian::Trail)
        .Field("step", &Civillian::step)
        .Field("Distance", &Civillian::Distance)
        .Field("desirePos", &Civillian::desirePos)
        .Method("OnPlayerSteal", &Civillian::OnPlayerSteal)
        .Method("OnStop", &Civillian::OnStop)
        .Method("Resume", &Civillian::Resume);
}

}  // namespace game
