// Collider registration with the world's physics and the shape descriptions of each kind.
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::ShapeSpec;

// Connects colliders to the physics world: enabling one looks up the world's PhysicsWorld module
// and adds the collider, disabling or destroying it takes it out. Setters store a value only when
// it differs, then report through SettingsChanged, which passes the news on only while the
// collider has an entry. Each kind's Shape() copies its fields into a ShapeSpec and leaves the
// world scale to whoever builds the shape.
Collider::~Collider() {
    // OnDisable normally unregisters; this covers a collider deleted without its hooks.
    if (entry_ && physics_) physics_->Remove(*this);
}

// Climbs from the collider's own object towards the root, so the nearest body wins and a disabled
// one is passed over in favour of one higher up.
Rigidbody* Collider::attachedRigidbody() const {
    // Runs for every collider of a moving body each step: no allocation.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    // Kept so that OnDisable, SettingsChanged and the destructor reach the same module without
    // going through the game object.
    physics_ = &gameObject().world().Module<PhysicsWorld>();
    physics_->Add(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Remove(*this);
}

void Collider::SettingsChanged() {
    // physics_ is null until the first OnEnable; a setter called before that only stores its
    // value.
    if (entry_ && physics_) physics_->SettingsChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    SettingsChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center_ == center) return;
    center_ = center;
    SettingsChanged();
}

template <class C>
void Collider::ReflectCollider(TypeBuilder<C>& t) {
    // The fields are handed over as member pointers, so a write through them skips the setters;
    // OnValidate is the hook that reports such a change.
    t.template Field<bool>("isTrigger", &Collider::isTrigger_).template Field<glm::vec3>("center", &Collider::center_);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size_ == size) return;
    size_ = size;
    SettingsChanged();
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    ReflectCollider(t);
    t.Field("size", &BoxCollider::size_);
}

ShapeSpec BoxCollider::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Box;
    s.size = size_;
    return s;
}

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    SettingsChanged();
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &SphereCollider::radius_);
}

ShapeSpec SphereCollider::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Sphere;
    s.radius = radius_;
    return s;
}

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    SettingsChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    SettingsChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    SettingsChanged();
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    ReflectCollider(t);
    t.Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

ShapeSpec CapsuleCollider::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    // Volume and MakeBulletShape index the scale vector with this axis, so it must lie in 0..2. A
    // direction of 5 stays in direction_ but gives axis 1 here.
    s.axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    return s;
}

}  // namespace engine
