// Rigidbody: makes an object and the colliders on it and below it one moving body. A dynamic body
// falls, collides and is written back to its Transform after every physics step; a kinematic body
// follows its Transform (code, tweens) and pushes dynamic ones. Moving a dynamic body's Transform
// teleports it.
//
// Settings are plain fields, picked up before the next physics step.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

template <class C>
class TypeBuilder;
class PhysicsWorld;

namespace physics_detail {
struct Access;
struct BodyEntry;
}

enum class ForceMode {
    Force = 0,           ///< newtons, spread over the next physics step; mass matters
    Impulse = 1,         ///< newton seconds, at once; mass matters
    VelocityChange = 2,  ///< units per second, at once; mass ignored
    Acceleration = 5,    ///< units per second squared over the next step; mass ignored
};

/// Axes a body may not move along or turn about, in world space. Bit flags; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasConstraint(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (static_cast<int>(value) & static_cast<int>(flags)) == static_cast<int>(flags);
}

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    /// Kilograms; values below 0.0001 count as 0.0001. 1 by default.
    float mass = 1.0f;
    /// Slows the body: each physics step divides its velocity by (1 + drag * step seconds).
    /// 0 (none) by default.
    float drag = 0.0f;
    /// The same for turning. 0.05 by default.
    float angularDrag = 0.05f;
    /// Falls under the world's gravity. True by default.
    bool useGravity = true;
    /// Follows its Transform instead of being simulated. False by default.
    bool isKinematic = false;
    /// None by default.
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    /// World units per second. A kinematic body reports what was last set.
    glm::vec3 velocity() const;
    /// Frozen axes stay at zero.
    void SetVelocity(const glm::vec3& v);
    /// Radians per second about world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    /// Pushes a dynamic body through its centre of mass; kinematic bodies ignore it.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody>& t);

private:
    friend struct physics_detail::Access;
    glm::vec3 Masked(glm::vec3 v, bool angular) const;

    // Values kept while the body is not in the physics world (and for kinematic bodies).
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};  // Force and Acceleration added before the body exists, as force

    PhysicsWorld* physics_ = nullptr;
    physics_detail::BodyEntry* entry_ = nullptr;
};

}  // namespace engine
