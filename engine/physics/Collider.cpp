// Collider registration with the world's physics and the shape descriptions of each kind.
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::ShapeSpec;

// Ties a collider's enabled state to its registration in the world's physics module and tells that
// module which shape to build. OnEnable looks up the module, keeps the pointer and adds the
// collider; OnDisable and the destructor take it out. The Shape methods copy the current fields
// into a new ShapeSpec on each call, so a later edit shows up as a difference from the spec used
// before.
Collider::~Collider() {
    // OnDisable normally unregisters; this covers a collider deleted without its hooks.
    if (entry_ && physics_) physics_->Remove(*this);
}

// The walk starts at the collider's own object and goes up, so the nearest enabled body wins. A
// disabled Rigidbody is passed over and the search goes on above it.
Rigidbody* Collider::attachedRigidbody() const {
    // Runs for every collider of a moving body each step: no allocation.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    physics_ = &gameObject().world().Module<PhysicsWorld>();
    physics_->Add(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

template <class C>
void Collider::ReflectCollider(TypeBuilder<C>& t) {
    t.template Field<bool>("isTrigger", &Collider::isTrigger).template Field<glm::vec3>("center", &Collider::center);
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    ReflectCollider(t);
    t.Field("size", &BoxCollider::size);
}

ShapeSpec BoxCollider::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Box;
    s.size = size;
    return s;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &SphereCollider::radius);
}

ShapeSpec SphereCollider::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Sphere;
    s.radius = radius;
    return s;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

ShapeSpec CapsuleCollider::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    // MakeShape indexes the scale with this axis, so it has to stay within 0 to 2: a direction of
    // 7 or -1 becomes 1.
    s.axis = direction >= 0 && direction <= 2 ? direction : 1;
    return s;
}

}  // namespace engine
