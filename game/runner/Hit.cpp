// Knocked-away props.
#include "game/runner/Hit.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/RunnerScene.h"

namespace game {

void Hit::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    engine::Collider* own = collider ? collider.get() : gameObject().GetComponent<engine::Collider>();
    // The trigger flag doubles as the prop's state: it is cleared on the first touch, so the push
    // and the timer start once.
    if (!own || !own->isTrigger()) return;  // already knocked
    own->SetTrigger(false);
    engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject().AddComponent<engine::Rigidbody>();
    // Forces do not move a kinematic body, so this must come before the impulse.
    body->isKinematic = false;
    body->AddForce(glm::vec3(0.0f, 0.0f, 1.0f), engine::ForceMode::Impulse);
    // The delayed action holds a Ref, which it checks again when it runs, in case the prop is gone
    // by then.
    StartRoutine(engine::Delay([self = engine::Ref<engine::GameObject>(&gameObject())] {
        if (engine::GameObject* prop = self.get()) prop->SetActive(false);
    }, kHideAfter));
}

void Hit::Reflect(engine::TypeBuilder<Hit>& t) { t.Field("collider", &Hit::collider); }

}  // namespace game
