// The physics of one world, on Bullet. Each fixed step, in this order: transform changes of
// colliders and bodies made by code or tweens are pushed in, the simulation advances once, dynamic
// bodies are written back to their Transforms, then trigger overlaps are found and their enter and
// exit hooks run.
//
// Trigger pairs count when at least one side is a trigger and at least one side moves with a
// Rigidbody (kinematic included). Hooks go to every active and enabled component of both objects
// (and of the body's object when the collider sits below it): exits first, then enters, pairs in
// the order of the colliders' instance ids, components in attach order. A collider that is
// disabled, destroyed or deactivated leaves its overlaps without an exit.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/WorldModule.h"

namespace engine {

class Collider;
class Rigidbody;

/// A ray cast result. `collider` is valid until the next destroy.
struct RaycastHit {
    glm::vec3 point{0.0f};
    /// Surface normal at the hit, unit length.
    glm::vec3 normal{0.0f};
    /// From the ray's origin, world units.
    float distance = 0.0f;
    Collider* collider = nullptr;
};

class PhysicsWorld final : public WorldModule {
public:
    static constexpr ModuleSlot kSlot = ModuleSlot::Physics;
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    /// World units per second squared; (0, -9.81, 0) by default.
    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);

    void FixedStep(float dt) override;

    /// Pushes collider and body changes (transforms, settings, new or removed components) into
    /// the simulation. The step and every query do this first; cheap when nothing changed.
    void SyncTransforms();

    /// The nearest collider along the ray within `maxDistance` (world units, at most 10000) whose
    /// object's layer is in `layerMask`; triggers only when `hitTriggers`. A ray starting inside a
    /// shape does not hit it. False for a zero direction or a non-finite origin.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, unsigned layerMask,
                 RaycastHit& hit, bool hitTriggers = false);
    /// Colliders overlapping the sphere, in instance id order. Pointers valid until the next destroy.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                         bool hitTriggers = false);

    /// Trigger pairs currently overlapping, for diagnostics and tests.
    std::size_t triggerPairCount() const;
    /// Longest path from the root of the static colliders' broadphase tree to a collider, after
    /// pending changes are in; for diagnostics and tests.
    int staticTreeHeight();

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void SettingsChanged(Collider& c);
    // Body state for Rigidbody's getters and setters.
    glm::vec3 LinearVelocity(const Rigidbody& rb) const;
    glm::vec3 AngularVelocity(const Rigidbody& rb) const;
    void SetLinearVelocity(Rigidbody& rb, const glm::vec3& v);
    void SetAngularVelocity(Rigidbody& rb, const glm::vec3& w);
    void ApplyForce(Rigidbody& rb, const glm::vec3& force);

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
