// Static physics helpers over the current world, and type registration.
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/data/Reflection.h"

namespace engine {

// Forwards static calls to the PhysicsWorld module of whichever world is current at the moment of
// the call, and registers the physics enums and components for reflection. The forwarding methods
// keep no state, so a change of current world redirects the next call.
glm::vec3 Physics::gravity() { return World::Current().Module<PhysicsWorld>().gravity(); }

// Gravity belongs to one PhysicsWorld: other worlds keep theirs.
void Physics::SetGravity(const glm::vec3& g) { World::Current().Module<PhysicsWorld>().SetGravity(g); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, unsigned layerMask,
                      RaycastHit& hit, bool hitTriggers) {
    return World::Current().Module<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                              bool hitTriggers) {
    return World::Current().Module<PhysicsWorld>().OverlapSphere(center, radius, layerMask, hitTriggers);
}

void RegisterPhysicsTypes() {
    // The values are given one by one and skip 3 and 4, so they can't be derived from a name's
    // place in the list.
    RegisterEnum<ForceMode>("ForceMode", {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}});
    // Single freezes are bits and the combined names are their sums: FreezePosition is 2 + 4 + 8 =
    // 14, FreezeRotation is 16 + 32 + 64 = 112, FreezeAll is 14 + 112 = 126. ApplySettings in
    // PhysicsWorld.cpp tests the same bits, so both places must change together.
    RegisterEnum<RigidbodyConstraints>("RigidbodyConstraints", {{"None", 0},
                                                                {"FreezePositionX", 2},
                                                                {"FreezePositionY", 4},
                                                                {"FreezePositionZ", 8},
                                                                {"FreezeRotationX", 16},
                                                                {"FreezeRotationY", 32},
                                                                {"FreezeRotationZ", 64},
                                                                {"FreezePosition", 14},
                                                                {"FreezeRotation", 112},
                                                                {"FreezeAll", 126}});
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<Rigidbody>("Rigidbody");
}

}  // namespace engine
