// Rigidbody: registration, and velocity and force calls that reach the simulated body.
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A set entry_ means the physics world still holds this body, so it is taken out before the memory
// goes. A component that was never enabled has no entry_ and leaves physics_ alone.
Rigidbody::~Rigidbody() {
    if (entry_ && physics_) physics_->Remove(*this);
}

void Rigidbody::OnEnable() {
    physics_ = &gameObject().world().Module<PhysicsWorld>();
    physics_->Add(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

// Walks x, y, z by shifting the X flag left: 2, 4, 8 for position and 16, 32, 64 for rotation.
// With FreezePositionY set (4), the linear vector (1, 2, 3) becomes (1, 0, 3). This relies on each
// group's flags staying adjacent bits in axis order.
glm::vec3 Rigidbody::Masked(glm::vec3 v, bool angular) const {
    const int first = angular ? static_cast<int>(RigidbodyConstraints::FreezeRotationX)
                              : static_cast<int>(RigidbodyConstraints::FreezePositionX);
    for (int axis = 0; axis < 3; ++axis)
        if (static_cast<int>(constraints) & (first << axis)) v[axis] = 0.0f;
    return v;
}

glm::vec3 Rigidbody::velocity() const { return entry_ ? physics_->LinearVelocity(*this) : velocity_; }

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // The masked value is kept even without a simulated body, so velocity() can return it until
    // entry_ is set. Constraints count as they stand at this call.
    velocity_ = Masked(v, false);
    if (entry_) physics_->SetLinearVelocity(*this, velocity_);
}

glm::vec3 Rigidbody::angularVelocity() const { return entry_ ? physics_->AngularVelocity(*this) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = Masked(w, true);
    if (entry_) physics_->SetAngularVelocity(*this, angularVelocity_);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the division for Impulse finite when mass is zero or negative.
    const float m = std::max(mass, 0.0001f);
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            // ApplyForce takes a force, so an acceleration is scaled by mass first: (0, 3, 0) on
            // mass 2 becomes (0, 6, 0).
            const glm::vec3 f = mode == ForceMode::Force ? force : force * m;
            if (entry_)
                physics_->ApplyForce(*this, f);
            else
                pendingForce_ += f;
            break;
        }
        case ForceMode::Impulse:
            // An impulse of 10 on mass 2 adds 5 to the velocity. Going through SetVelocity zeroes
            // frozen axes and works with or without entry_.
            SetVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints);
}

}  // namespace engine
