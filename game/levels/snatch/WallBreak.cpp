// The wall break's sequence.
#include "game/levels/snatch/WallBreak.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/levels/snatch/SnatchProps.h"
#include "game/levels/snatch/SnatchScene.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerScene.h"

namespace game {

// Runs the wall's break as a set of overlapping timers started by one contact. The player's
// contact starts the sequence and then switches the box collider off; a collider that is already
// off turns the contact away. StartHittingWall brings on the figure, halts the player and the
// chase, and starts the flip, the figure's run and the delay for the bricks side by side. The end
// of the flip, not of the other two, sets the player going again. StartHittingWall is also
// reachable by name through reflection, and that path skips the collider check.
void WallBreak::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    engine::BoxCollider* own = gameObject().GetComponent<engine::BoxCollider>();
    if (own && !own->enabled()) return;
    StartHittingWall();
    if (own) own->SetEnabled(false);
}

void WallBreak::StartHittingWall() {
    PlayerMovement* player = snatch::Player();
    if (engine::Animator* figure = Baby.get()) {
        engine::GameObject& body = figure->gameObject();
        body.SetActive(true);
        if (player) {
            glm::vec3 at = body.transform().position();
            // Only x is taken from the player, lining the figure up with her across the track; its
            // height and its distance from the wall stay as placed.
            at.x = player->transform().position().x;
            body.transform().SetPosition(at);
        }
    }
    if (player) {
        player->TempStop = true;
        player->canFollowMe = false;
        if (engine::Animator* baby = player->BabyAnim.get()) {
            baby->SetTrigger("WallFlip");
            // The callbacks run up to 2.5 s later, when either object may have been destroyed, so
            // they hold references and test them rather than keep raw pointers.
            const engine::Ref<PlayerMovement> runner(player);
            const engine::Ref<engine::Animator> flipper(baby);
            // Copied so that the callback needs nothing from this wall when it runs.
            const float land = flipLand;
            // The two moves are chained: 1.5 s up to flipTop, then 1.0 s down to flipLand, so the
            // player is released 2.5 s after the contact.
            engine::Tweens::DoMoveY(baby->gameObject(), flipTop, 1.5f).OnComplete([runner, flipper, land] {
                engine::Animator* b = flipper.get();
                if (!b) return;
                engine::Tweens::DoMoveY(b->gameObject(), land, 1.0f).OnComplete([runner, flipper] {
                    if (PlayerMovement* p = runner.get()) {
                        p->TempStop = false;
                        p->canFollowMe = true;
                    }
                    if (engine::Animator* again = flipper.get()) again->SetTrigger("Run");
                });
            });
        }
    }
    if (engine::Animator* figure = Baby.get()) {
        figure->SetTrigger("Run");
        const engine::Ref<engine::Animator> runnerFigure(figure);
        // The figure stands under the wall's timing, not the player's: it covers its local z down
        // to 0 in 1 s, and the bricks start to fall 0.2 s before it drops.
        engine::Tweens::DoLocalMoveZ(figure->gameObject(), 0.0f, 1.0f).OnComplete([runnerFigure] {
            if (engine::Animator* f = runnerFigure.get()) f->SetTrigger("die");
        });
    }
    // Started even when the player or the figure is absent, so the wall still comes down.
    StartRoutine(engine::Delay([this] { Release(bricks); }, kBricksFall));
}

void WallBreak::Reflect(engine::TypeBuilder<WallBreak>& t) {
    t.Field("bricks", &WallBreak::bricks)
        .Field("Baby", &WallBreak::Baby)
        .Field("flipTop", &WallBreak::flipTop)
        .Field("flipLand", &WallBreak::flipLand)
        .Method("StartHittingWall", &WallBreak::StartHittingWall);
}

}  // namespace game
