// Colliders: the shapes that physics, triggers and ray casts see. A collider on an object with a
// Rigidbody, or below one in the hierarchy, moves with that body; any other collider is static.
// The shape follows the object's world position, rotation and scale (scale sizes the shape).
//
// Settings are set through their setters, which tell the physics world: a change is seen by the
// next physics step or query, and colliders whose settings and pose stay the same cost nothing.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

template <class C>
class TypeBuilder;
class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct Access;
struct ColliderEntry;

/// What the physics world builds a shape from, in the object's local units (before scale).
struct ShapeSpec {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};  // box edges
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule, caps included
    int axis = 1;          // capsule: 0 x, 1 y, 2 z

    friend bool operator==(const ShapeSpec&, const ShapeSpec&) = default;
};
}  // namespace physics_detail

class Collider : public Component {
public:
    ~Collider() override;

    /// Reports overlaps through OnTriggerEnter/Exit instead of colliding. False by default.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's local space (world units before scale). Zero by default.
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    /// The body this collider moves with: the nearest active and enabled Rigidbody on this object
    /// or above it; nullptr for a static collider. Valid until the next destroy.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override { SettingsChanged(); }

protected:
    Collider() = default;

    template <class C>
    static void ReflectCollider(TypeBuilder<C>& t);
    /// Tells the physics world that the shape or the trigger flag changed.
    void SettingsChanged();

private:
    friend struct physics_detail::Access;
    virtual physics_detail::ShapeSpec Shape() const = 0;

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    PhysicsWorld* physics_ = nullptr;
    physics_detail::ColliderEntry* entry_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    /// Edge lengths in local units. (1, 1, 1) by default.
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

    static void Reflect(TypeBuilder<BoxCollider>& t);

private:
    physics_detail::ShapeSpec Shape() const override;
    glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
public:
    /// Local units; the largest axis of the world scale scales it. 0.5 by default.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    static void Reflect(TypeBuilder<SphereCollider>& t);

private:
    physics_detail::ShapeSpec Shape() const override;
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    /// Local units; scaled by the larger of the two cross axes. 0.5 by default.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// End to end, caps included, in local units; a height below twice the radius gives a
    /// sphere. 2 by default.
    float height() const { return height_; }
    void SetHeight(float height);
    /// The axis the capsule runs along: 0 x, 1 y, 2 z. 1 (y) by default; others read as y.
    int direction() const { return direction_; }
    void SetDirection(int direction);

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

private:
    physics_detail::ShapeSpec Shape() const override;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
