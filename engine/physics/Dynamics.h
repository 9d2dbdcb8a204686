// Rigid body dynamics on Bullet, made only once a world has a dynamic body. It holds the dynamic
// bodies, and only those static colliders and kinematic bodies that came near one: a track of
// hundreds of pieces costs the simulation nothing until something falls or tumbles on it.
// Private to engine/physics.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsEntries.h"

namespace engine::physics_detail {

class Dynamics {
public:
    explicit Dynamics(const glm::vec3& gravity);
    ~Dynamics();
    Dynamics(const Dynamics&) = delete;
    Dynamics& operator=(const Dynamics&) = delete;

    void SetGravity(const glm::vec3& g);

    /// A static solid collider joins the simulation at its current pose.
    void AddStatic(ColliderEntry& e);
    void RemoveStatic(ColliderEntry& e);
    void MoveStatic(ColliderEntry& e);
    /// Keeps a shape that a body's compound may still use until the next rebuild.
    void Retire(std::unique_ptr<btCollisionShape> shape);

    /// Puts the body in the simulation (rebuilt from its solid colliders first when needed).
    void Ensure(BodyEntry& b);
    void Remove(BodyEntry& b);
    /// Moves the body to its Transform; `teleport` also resets the pose Bullet derives kinematic
    /// velocities from, so the jump pushes nothing.
    void Place(BodyEntry& b, bool teleport);
    /// New mass, drag, gravity use or frozen axes (a change of kinematic or mass rebuilds).
    void ApplySettings(BodyEntry& b);
    /// A dynamic body at rest sleeps; this wakes it (a push, a new velocity).
    void Wake(BodyEntry& b);

    /// One step of `dt` seconds for `bodies` (registration order): drag, simulation, and the new
    /// poses of dynamic bodies written to their Transforms.
    void Step(float dt, const std::vector<std::unique_ptr<BodyEntry>>& bodies);

private:
    struct Bullet;
    void Rebuild(BodyEntry& b);
    void ApplyGravity(BodyEntry& b);
    // Wakes the sleeping dynamic bodies that touch `changed`'s bounds: it moved, or goes.
    void WakeNear(const btCollisionObject& changed);

    glm::vec3 gravity_;
    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<btCollisionShape>> retired_;
};

/// A collider's pose in its body's frame (the body's world position and rotation, without scale),
/// built from local transforms only so that it stays exactly the same while the body moves.
void PoseInBody(const Transform& collider, const Transform& body, glm::vec3 center, glm::vec3& position,
                glm::quat& rotation);

/// A Bullet shape for a collider's settings and world scale.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeSpec& spec, glm::vec3 scale);

}  // namespace engine::physics_detail
