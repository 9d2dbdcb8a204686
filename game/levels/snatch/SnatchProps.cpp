// Toys, toy blocks and the stop wall.
#include "game/levels/snatch/SnatchProps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/levels/snatch/SnatchScene.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/RunnerScene.h"

namespace game {

// Trigger responses for props the player runs through, plus a helper that hands held bodies over
// to physics by clearing isKinematic, skipping references that no longer resolve. Each handler
// first drops contacts that are not the player's. The toy and the stop wall then act on the
// running player, looked up again at the contact and possibly null.
void Release(const std::vector<engine::Ref<engine::Rigidbody>>& bodies) {
    for (const engine::Ref<engine::Rigidbody>& body : bodies)
        if (engine::Rigidbody* b = body.get()) b->isKinematic = false;
}

void StealableToy::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    // Taken once: in the bag its trigger would meet her again and hide the bag as its parent.
    if (engine::Collider* own = gameObject().GetComponent<engine::Collider>()) own->SetEnabled(false);
    // Must come before DoStealItem: the parent read here is still what the toy stood on, while
    // afterwards it may be the bag.
    if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);
    if (PlayerMovement* player = snatch::Player()) player->DoStealItem(&gameObject(), type);
}

void StealableToy::Reflect(engine::TypeBuilder<StealableToy>& t) { t.Field("type", &StealableToy::type); }

void ToyBlocks::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    runner::Burst(ParticleType::Poof, transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    Release(rigidbodies);
}

void ToyBlocks::Reflect(engine::TypeBuilder<ToyBlocks>& t) { t.Field("rigidbodies", &ToyBlocks::rigidbodies); }

void StopWall::OnTriggerEnter(engine::Collider& other) {
    if (!runner::IsPlayer(other)) return;
    // Only the flag changes here; WallBreak sets it back to true when its flip has landed.
    if (PlayerMovement* player = snatch::Player()) player->canFollowMe = false;
}

}  // namespace game
