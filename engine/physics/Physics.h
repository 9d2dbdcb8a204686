// engine/physics: colliders, rigid bodies, triggers and ray casts on Bullet.
//
//   Collider.h      Collider base, BoxCollider, SphereCollider, CapsuleCollider
//   Rigidbody.h     dynamic and kinematic bodies, forces, frozen axes
//   PhysicsWorld.h  the per-world module: step order, trigger rules, queries
//   Physics         (below) queries and gravity of the current world
//
// Layers (0..31) are the GameObject's layer; masks come from LayerMask::GetMask.
#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

/// Static helpers over the current world's PhysicsWorld.
class Physics {
public:
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    /// See PhysicsWorld::Raycast; an infinite `maxDistance` reaches 10000 units.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, unsigned layerMask,
                        RaycastHit& hit, bool hitTriggers = false);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                unsigned layerMask = LayerMask::kEverything, bool hitTriggers = false);
};

/// Registers BoxCollider, SphereCollider, CapsuleCollider, Rigidbody and their enums (idempotent).
void RegisterPhysicsTypes();

}  // namespace engine
