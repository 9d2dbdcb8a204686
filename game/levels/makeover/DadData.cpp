// A father chosen by the mother: he walks to her, turns with her and is carried off.
#include "game/levels/makeover/DadData.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/levels/makeover/DadSceneHandler.h"
#include "game/meter/MeterScene.h"
#include "game/runner/PlayerMovement.h"

namespace game {

// Runs the father's side of being chosen, as a chain in which each step starts the next from its
// tween's completion. The player's touch leads to OnSelect, which stops the runner and walks him
// over in 1 s; TurnAround then takes 0.5 s, and JoinMother parents him to her and hands over to
// DadSceneHandler::OnPicked. The runner's TempStop, raised in OnSelect, is lowered again by that
// handler. Every delayed callback goes through a Ref to him, so the chain simply ends if he is
// destroyed on the way.
void DadData::OnTriggerEnter(engine::Collider& other) {
    // A father switched off by a choice made in the same physics step stays out of it.
    if (const engine::Collider* own = collider.get(); own && !own->enabled()) return;
    if (other.gameObject().CompareTag("Player")) OnSelect();
}

void DadData::OnSelect() {
    if (DadSceneHandler* scene = handler.get())
        scene->DisableAllColliders();
    else if (engine::Collider* own = collider.get())
        own->SetEnabled(false);
    if (IconHolder* icon = holder.get()) icon->gameObject().SetActive(false);
    // The meter answers only once the curtains open; the choice itself is heard now.
    meter::PickSound(type);
    PlayerMovement* runner = meter::Runner();
    if (!runner) return;
    runner->TempStop = true;

    transform().LookAt(runner->transform().position());
    if (engine::Animator* own = anim.get()) own->SetTrigger("Walk");
    if (engine::Animator* mother = runner->PrincessAnim.get()) mother->SetTrigger("Idle");

    const engine::GameObject* spot = runner->husbandPosition.get();
    const glm::vec3 beside = spot ? spot->transform().position() : transform().position();
    const engine::Ref<DadData> self(this);
    engine::Tweens::DoMove(gameObject(), beside, 1.0f).OnComplete([self] {
        if (DadData* dad = self.get()) dad->TurnAround();
    });
}

void DadData::TurnAround() {
    // Only the heading changes: from (0, 35, 0) he turns to (0, 180, 0), with x and z kept.
    const glm::vec3 euler = transform().eulerAngles();
    const engine::Ref<DadData> self(this);
    engine::Tweens::DoRotate(gameObject(), glm::vec3(euler.x, 180.0f, euler.z), 0.5f).OnComplete([self] {
        if (DadData* dad = self.get()) dad->JoinMother();
    });
}

void DadData::JoinMother() {
    PlayerMovement* runner = meter::Runner();
    if (!runner) return;
    if (engine::Animator* own = anim.get()) own->SetTrigger("Picked");
    if (engine::Animator* mother = runner->PrincessAnim.get()) mother->SetTrigger("picked");
    // He rides along with her until the path ends, then goes back where he came from.
    engine::Transform* home = transform().parent();
    const engine::Ref<engine::GameObject> homeObject(home ? &home->gameObject() : nullptr);
    // He becomes her child before her turn starts, so the turn carries him round with her.
    transform().SetParent(&runner->transform(), true);
    engine::Tweens::DoRotate(runner->gameObject(), glm::vec3(0.0f, 180.0f, 0.0f), 1.0f, engine::RotateMode::FastBeyond360);
    DadSceneHandler* scene = handler.get();
    if (!scene) return;
    const engine::Ref<DadData> self(this);
    // Runs when she reaches the end of the path. The old parent is held by a Ref because it may be
    // gone by then; in that case, or if he never had one, he is left with no parent.
    scene->OnPicked(type, [self, homeObject, hadHome = home != nullptr] {
        DadData* dad = self.get();
        if (!dad) return;
        engine::GameObject* back = homeObject.get();
        dad->transform().SetParent(hadHome && back ? &back->transform() : nullptr, true);
    });
}

void DadData::Reflect(engine::TypeBuilder<DadData>& t) {
    t.Field("handler", &DadData::handler)
        .Field("collider", &DadData::collider)
        .Field("type", &DadData::type)
        .Field("anim", &DadData::anim)
        .Field("holder", &DadData::holder);
}

}  // namespace game
