// The Bullet dynamics world: one compound body per Rigidbody (its solid colliders), static solid
// colliders as fixed objects, and a pair filter that only lets a dynamic body meet something.
#include "engine/physics/Dynamics.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"

namespace engine::physics_detail {
namespace {

// Turns collider and body entries into Bullet objects, steps them and writes the results back.
// Rebuild gathers a body's solid members into a compound whose origin is the centre of mass, so
// Place adds that offset on the way into Bullet and Step subtracts it on the way out. Resting
// bodies sleep, so changes around them go through WakeNear. The entries own the Bullet objects,
// while the world and its two lists hold plain pointers: an entry has to be removed before it is
// destroyed.
constexpr float kMinExtent = 0.0001f;
// Bullet multiplies the frictions of the two surfaces: two default surfaces grip with 0.6.
constexpr float kFriction = 0.7746f;

// What a Bullet object's user index says it is.
enum ObjectKind : int { kStaticSolid = 2, kBody = 3 };

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// btQuaternion takes w last, glm::quat's constructor takes it first; swapping the orders would
// scramble every rotation.
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// The index must be checked before the cast: on a static solid the user pointer is a
// ColliderEntry, not a BodyEntry.
BodyEntry* BodyEntryOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kBody ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
}

// Physical contacts: a dynamic body against anything solid, never static against static or
// kinematic against kinematic.
struct PairFilter final : btOverlapFilterCallback {
    // Bullet asks this when a pair is about to enter its cache, not on each step. A body whose
    // kinematic flag or solids change must therefore leave and re-enter the world to have its
    // pairs judged anew, as Rebuild does.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        const BodyEntry* a = BodyEntryOf(o0);
        const BodyEntry* b = BodyEntryOf(o1);
        // A body without solid colliders has an empty compound; it can still move, but pairs with
        // nothing.
        if ((a && !a->hasSolids) || (b && !b->hasSolids)) return false;
        if (a && b) return a != b && (!a->settings.isKinematic || !b->settings.isKinematic);
        if (a) return !a->settings.isKinematic && o1->getUserIndex() == kStaticSolid;
        if (b) return !b->settings.isKinematic && o0->getUserIndex() == kStaticSolid;
        return false;
    }
};

// Follows the size rules of MakeBulletShape, minus the smallest extent, so that the weights match
// the shapes; absolute values keep a mirrored scale from giving a negative volume. A capsule of
// radius 0.5 and height 2 at scale 1 has a straight part of 1, so 0.785 + 0.524 = 1.309.
float Volume(const ShapeSpec& spec, glm::vec3 scale) {
    scale = glm::abs(scale);
    constexpr float kPi = 3.14159265f;
    switch (spec.kind) {
        case ShapeSpec::Kind::Box: {
            const glm::vec3 s = glm::abs(spec.size) * scale;
            return s.x * s.y * s.z;
        }
        case ShapeSpec::Kind::Sphere: {
            const float r = std::abs(spec.radius) * std::max({scale.x, scale.y, scale.z});
            return 4.0f / 3.0f * kPi * r * r * r;
        }
        case ShapeSpec::Kind::Capsule: {
            const float r = std::abs(spec.radius) * std::max(scale[(spec.axis + 1) % 3], scale[(spec.axis + 2) % 3]);
            const float straight = std::max(std::abs(spec.height) * scale[spec.axis] - 2.0f * r, 0.0f);
            return kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
        }
    }
    return 0.0f;
}

}  // namespace

// Applies scale, rotation and translation of each level below the body, then only the body's
// scale, since the Bullet pose carries none. With a collider at local x 1, scale 2 and centre x
// 0.5 under a body of scale 3, p becomes 1 + 2 * 0.5 = 2 and the position 6.
void PoseInBody(const Transform& collider, const Transform& body, glm::vec3 center, glm::vec3& position,
                glm::quat& rotation) {
    glm::vec3 p = center;
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* t = &collider; t && t != &body; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        // The parent's rotation goes on the left, so the child's is applied first.
        q = t->localRotation() * q;
    }
    position = body.lossyScale() * p;
    rotation = q;
}

// The scale is baked into the dimensions, so a new scale needs a new shape.
std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeSpec& spec, glm::vec3 scale) {
    scale = glm::abs(scale);
    switch (spec.kind) {
        case ShapeSpec::Kind::Box: {
            // A box with size 0 on one axis gets a half extent of 0.0001 there instead of none.
            const glm::vec3 half = glm::max(glm::abs(spec.size) * scale * 0.5f, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ShapeSpec::Kind::Sphere: {
            const float r = std::max(std::abs(spec.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case ShapeSpec::Kind::Capsule: {
            const int axis = spec.axis;
            // The two axes across the capsule: for axis 1 these are 2 and 0. The larger one counts
            // because the cross-section has to stay round.
            const float cross = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(std::abs(spec.radius) * cross, kMinExtent);
            // Bullet's height is the straight part between the two cap centres.
            const float straight = std::max(std::abs(spec.height) * scale[axis] - 2.0f * r, 0.0f);
            // Bullet has a class per axis; the plain btCapsuleShape runs along y.
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
            return std::make_unique<btCapsuleShape>(r, straight);
        }
    }
    return nullptr;
}

// Declaration order matters: the world is given pointers to the four members above it, so they
// must be built before it and destroyed after it.
struct Dynamics::Bullet {
    // Preallocates fewer entries than Bullet's default; when a pool is full Bullet allocates from
    // the heap, so contacts are not lost.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }

    Bullet() : config(SmallPools()) {
        // With a callback set, the pair cache no longer applies its own group and mask test, so
        // PairFilter decides which pairs exist.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static objects get their bounds updated when they move, not every step.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, 0, 0));  // each body carries its own
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::vector<ColliderEntry*> statics;  // in the world, to take out when the world goes
    std::vector<BodyEntry*> bodies;
};

Dynamics::Dynamics(const glm::vec3& gravity) : gravity_(gravity), bullet_(std::make_unique<Bullet>()) {}

// The entries outlive this object, so they are detached: a static loses its Bullet object, a body
// keeps its own but is marked as out of the world. RemoveStatic and Remove would erase from the
// lists being walked here.
Dynamics::~Dynamics() {
    for (ColliderEntry* e : bullet_->statics) {
        bullet_->world.removeCollisionObject(e->solid.get());
        e->solid.reset();
    }
    for (BodyEntry* b : bullet_->bodies) {
        bullet_->world.removeRigidBody(b->body.get());
        b->inWorld = false;
    }
}

// Bodies ignore the world's gravity, so the new value is written into each one. Sleepers must
// wake, or they would stay at rest under the old value.
void Dynamics::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    for (BodyEntry* b : bullet_->bodies) {
        ApplyGravity(*b);
        Wake(*b);
    }
}

void Dynamics::AddStatic(ColliderEntry& e) {
    if (e.solid) return;
    if (!e.btShape) e.btShape = MakeBulletShape(e.spec, e.scale);
    e.solid = std::make_unique<btCollisionObject>();
    e.solid->setUserIndex(kStaticSolid);
    e.solid->setUserPointer(&e);
    e.solid->setCollisionShape(e.btShape.get());
    e.solid->setWorldTransform(btTransform(ToBt(e.rotation), ToBt(e.shape.center)));
    e.solid->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    e.solid->setFriction(kFriction);
    // With forced updates off, Bullet refreshes the bounds of active objects only; sleeping keeps
    // this one out, which is why MoveStatic updates them itself.
    e.solid->forceActivationState(ISLAND_SLEEPING);
    bullet_->world.addCollisionObject(e.solid.get());
    bullet_->statics.push_back(&e);
}

// Compares bounds, not shapes, with a pad for small gaps: a floor whose top is at y 0 reaches 0.1,
// so a body whose bounds start at 0.05 wakes. Call it while `changed` still has the shape and pose
// to be measured.
void Dynamics::WakeNear(const btCollisionObject& changed) {
    btVector3 lo, hi;
    changed.getCollisionShape()->getAabb(changed.getWorldTransform(), lo, hi);
    const btVector3 pad(0.1f, 0.1f, 0.1f);
    lo -= pad;
    hi += pad;
    for (BodyEntry* b : bullet_->bodies) {
        if (b->settings.isKinematic || b->body->isActive() || b->body.get() == &changed) continue;
        btVector3 blo, bhi;
        b->body->getAabb(blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->body->activate(true);
    }
}

// A body outside the world needs no waking, since Rebuild leaves it active when it enters.
void Dynamics::Wake(BodyEntry& b) {
    if (b.inWorld && !b.settings.isKinematic) b.body->activate(true);
}

void Dynamics::RemoveStatic(ColliderEntry& e) {
    if (!e.solid) return;
    // Must come before the removal, or bodies resting on this collider would sleep on in mid-air.
    WakeNear(*e.solid);
    bullet_->world.removeCollisionObject(e.solid.get());
    e.solid.reset();
    std::erase(bullet_->statics, &e);
}

void Dynamics::MoveStatic(ColliderEntry& e) {
    if (!e.solid) return;
    const btTransform pose(ToBt(e.rotation), ToBt(e.shape.center));
    if (pose == e.solid->getWorldTransform()) return;
    WakeNear(*e.solid);  // what lay on it where it was
    e.solid->setWorldTransform(pose);
    // Without this the broadphase would go on looking for the collider at its old place.
    bullet_->world.updateSingleAabb(e.solid.get());
    WakeNear(*e.solid);  // and what it moved into
}

// A compound holds raw pointers to its children, so a replaced shape has to live until the body's
// rebuild swaps the compound. Step clears the list after its rebuilds.
void Dynamics::Retire(std::unique_ptr<btCollisionShape> shape) {
    if (shape) retired_.push_back(std::move(shape));
}

void Dynamics::ApplyGravity(BodyEntry& b) {
    const bool falls = b.settings.useGravity && !b.settings.isKinematic;
    b.body->setGravity(falls ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void Dynamics::ApplySettings(BodyEntry& b) {
    if (!b.body) return;
    const BodySettings& s = b.settings;
    btRigidBody& body = *b.body;
    if (s.isKinematic) {
        // Bullet takes mass 0 as immovable: contacts push the other body, not this one.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // An empty compound has no extent to derive inertia from, and Bullet reads zero inertia as
        // unable to turn. A tenth of the mass is used instead: 0.2 per axis for mass 2.
        btVector3 inertia(s.mass * 0.1f, s.mass * 0.1f, s.mass * 0.1f);  // a body with no solid shape
        if (b.hasSolids) b.compound->calculateLocalInertia(s.mass, inertia);
        body.setMassProps(s.mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Without this flag addRigidBody would overwrite the body's gravity with the world's, which is
    // zero.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    ApplyGravity(b);
    // Frozen axes become factors of 0: bits 2, 4, 8 for moving along x, y, z and 16, 32, 64 for
    // turning about them. A value of 20 (4 + 16) gives linear (1, 0, 1) and angular (0, 1, 1).
    const int c = static_cast<int>(s.constraints);
    auto free = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(2), free(4), free(8)));
    body.setAngularFactor(btVector3(free(16), free(32), free(64)));
    body.setDamping(0, 0);  // drag is applied before each step, see Step
    // setMassProps changes the local inertia only; the world-space tensor has to be derived from
    // it again.
    body.updateInertiaTensor();
    // A body that comes to rest sleeps until something near it changes (see WakeNear). A kinematic
    // one sleeps too once it stands still, or Bullet would keep waking all that touches it.
    body.forceActivationState(ACTIVE_TAG);
    if (!s.isKinematic) {
        // The factors scale later pushes, not the velocity already held, so a newly frozen axis
        // would otherwise keep drifting.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    }
}

void Dynamics::Place(BodyEntry& b, bool teleport) {
    const Transform& t = b.rb->transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    // Noted before the early returns, so this Transform state counts as handled even when nothing
    // moves.
    b.version = t.worldVersion();
    if (!b.body) return;
    // Bullet's origin is the centre of mass. For a body at (5, 0, 0) turned 90 degrees about z,
    // with its centre at local (0, 1, 0), the offset turns to (-1, 0, 0) and the origin is (4, 0,
    // 0).
    const btTransform pose(ToBt(q), ToBt(p + q * b.centerOfMass));
    // Code that sets the same pose again moves nothing and wakes nothing.
    if (b.inWorld && !teleport && pose == b.body->getWorldTransform()) return;
    // Wakes what rested on the body at its old place; the call after the move does the same at the
    // new one.
    if (b.inWorld) WakeNear(*b.body);
    b.body->setWorldTransform(pose);
    if (teleport) b.body->setInterpolationWorldTransform(pose);
    if (b.inWorld) {
        WakeNear(*b.body);
        b.body->activate(true);
        // Keeps a kinematic body awake through the next Step, which clears the flag.
        b.moved = true;
    }
}

// A body outside the world is rebuilt even if it still has a Bullet body, so Rebuild is the only
// place that adds one.
void Dynamics::Ensure(BodyEntry& b) {
    if (!b.inWorld || b.rebuild) Rebuild(b);
}

void Dynamics::Remove(BodyEntry& b) {
    if (!b.inWorld) return;
    WakeNear(*b.body);
    bullet_->world.removeRigidBody(b.body.get());
    b.inWorld = false;
    std::erase(bullet_->bodies, &b);
}

// Remakes the compound but reuses the btRigidBody. The order is fixed: save the velocities, leave
// the world, measure the solids, swap the shape, apply settings and pose, restore the velocities,
// enter again.
void Dynamics::Rebuild(BodyEntry& b) {
    if (!b.body) {
        b.compound = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(kBody);
        b.body->setFriction(kFriction);
        b.body->setUserPointer(&b);
    }
    btRigidBody& body = *b.body;
    // Read before Remove clears inWorld. It asks the Bullet body, which still has its previous
    // kinematic state, while b.settings may already hold the new one. A body that was simulated
    // keeps its speed; any other starts from the velocity stored on the Rigidbody.
    const bool wasSimulated = b.inWorld && !body.isStaticOrKinematicObject();
    const btVector3 v = wasSimulated ? body.getLinearVelocity() : ToBt(Access::StoredVelocity(*b.rb));
    const btVector3 w = wasSimulated ? body.getAngularVelocity() : ToBt(Access::StoredAngularVelocity(*b.rb));
    Remove(b);

    std::vector<ColliderEntry*> solids;
    for (ColliderEntry* c : b.members)
        if (!c->isTrigger) solids.push_back(c);
    // Sorting by id makes the compound and the rounding of the sums below independent of the order
    // of members.
    std::sort(solids.begin(), solids.end(), [](auto* x, auto* y) { return x->id < y->id; });
    const Transform& frame = b.rb->transform();
    for (ColliderEntry* c : solids) {
        if (!c->btShape) c->btShape = MakeBulletShape(c->spec, c->scale);
        PoseInBody(c->collider->transform(), frame, c->center, c->localPosition, c->localRotation);
    }

    // Centre of mass: the volume-weighted middle of the solid shapes.
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (ColliderEntry* c : solids) {
        // The floor keeps the total above zero when the solids have no volume; they then weigh the
        // same.
        const float vol = std::max(Volume(c->spec, c->scale), 1e-9f);
        sum += c->localPosition * vol;
        total += vol;
    }
    // Volumes 1 at x 0 and 3 at x 4 give 12 / 4 = 3, so the children end up at -3 and 1. Without
    // solids the object's origin serves as the centre.
    b.centerOfMass = total > 0.0f ? sum / total : glm::vec3(0.0f);

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
    for (ColliderEntry* c : solids)
        compound->addChildShape(btTransform(ToBt(c->localRotation), ToBt(c->localPosition - b.centerOfMass)),
                                c->btShape.get());
    // The body must point to the new compound before the assignment below destroys the old one.
    body.setCollisionShape(compound.get());
    b.compound = std::move(compound);
    b.hasSolids = !solids.empty();

    // ApplySettings needs the new compound and hasSolids, Place the new centre of mass. The body
    // is out of the world here, so Place wakes nothing.
    ApplySettings(b);
    Place(b, true);
    glm::vec3& pending = Access::PendingForce(*b.rb);
    if (!b.settings.isKinematic) {
        body.setLinearVelocity(v * body.getLinearFactor());
        body.setAngularVelocity(w * body.getAngularFactor());
        body.applyCentralForce(ToBt(pending));
    } else {
        // A kinematic body's velocity is whatever code sets next, not what it had while falling.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        Access::StoredVelocity(*b.rb) = glm::vec3(0.0f);
        Access::StoredAngularVelocity(*b.rb) = glm::vec3(0.0f);
    }
    // Cleared on both paths, so a pending force acts at most once: a dynamic body has just
    // received it, a kinematic one drops it.
    pending = glm::vec3(0.0f);
    bullet_->world.addRigidBody(&body);
    bullet_->bodies.push_back(&b);
    b.inWorld = true;
    b.rebuild = false;
}

// Runs the waiting rebuilds, applies drag, simulates, puts idle kinematic bodies to sleep and
// writes dynamic poses back.
void Dynamics::Step(float dt, const std::vector<std::unique_ptr<BodyEntry>>& bodies) {
    for (const auto& b : bodies)
        if (b->inWorld && b->rebuild) Rebuild(*b);
    // Only now have the rebuilds dropped the compounds that pointed to these shapes.
    retired_.clear();

    // Each step multiplies velocities by 1 / (1 + drag * dt): stable for any drag, and the same
    // rule as common engines use.
    for (const auto& b : bodies) {
        if (!b->inWorld || b->settings.isKinematic) continue;
        // Negative drag counts as none. With drag 2 and dt 0.02 a speed of 10 becomes 10 / 1.04,
        // about 9.62.
        const float linear = std::max(b->settings.drag, 0.0f), angular = std::max(b->settings.angularDrag, 0.0f);
        if (linear > 0) b->body->setLinearVelocity(b->body->getLinearVelocity() / (1 + linear * dt));
        if (angular > 0) b->body->setAngularVelocity(b->body->getAngularVelocity() / (1 + angular * dt));
    }

    // Zero substeps makes Bullet advance by exactly dt at once, with no time carried over, so the
    // poses read below belong to this step.
    bullet_->world.stepSimulation(dt, 0, dt);

    // Bullet never lets a kinematic body sleep, and an awake one keeps waking all it touches: one
    // that did not move this step is put to sleep, still, until it is moved again.
    for (const auto& b : bodies) {
        if (!b->inWorld || !b->settings.isKinematic) continue;
        if (!b->moved && b->body->getActivationState() != ISLAND_SLEEPING) {
            b->body->setLinearVelocity(btVector3(0, 0, 0));
            b->body->setAngularVelocity(btVector3(0, 0, 0));
            b->body->forceActivationState(ISLAND_SLEEPING);
        }
        b->moved = false;
    }

    for (const auto& b : bodies) {
        if (!b->inWorld || b->settings.isKinematic) continue;
        const btTransform& x = b->body->getWorldTransform();
        const glm::quat q = glm::normalize(ToGlm(x.getRotation()));
        // Undoes the offset from Place: origin (4, 0, 0) minus the turned centre (-1, 0, 0) gives
        // back (5, 0, 0).
        const glm::vec3 p = ToGlm(x.getOrigin()) - q * b->centerOfMass;
        Transform& t = b->rb->transform();
        t.SetPositionAndRotation(p, q);
        (void)t.position();  // clean, so that the next change counts again
        // Taken after the write, so the body's own motion can be told from a later change to the
        // Transform.
        b->version = t.worldVersion();
    }
}

}  // namespace engine::physics_detail
