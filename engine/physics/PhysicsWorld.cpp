// The Bullet side of physics. Two Bullet worlds share the shapes:
//   dynamics: rigid bodies (one compound of their solid colliders each) and static solid
//             colliders; it is stepped once per fixed step.
//   queries:  one object per collider at its exact pose; trigger overlaps come from its pair
//             cache and narrow phase after the step, ray casts and overlap tests run against it.
// Pair filters keep both worlds from ever looking at pairs that cannot matter (static against
// static), so a level's hundreds of static colliders cost nothing per step unless they move.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace physics_detail {

// Mirrors colliders and rigid bodies into Bullet objects, steps them and carries the results back.
// Registering makes an entry that remembers the last synced state; Sync compares the components
// with it and rebuilds or moves what differs. A fixed step runs Sync, drag, the simulation,
// write-back to the transforms, a second Sync and then trigger delivery, and each stage reads what
// the one before left behind. Ray casts and sphere tests sync first too. Components lead to their
// entries through a private pointer, Bullet objects through their user index and user pointer.
struct BodyEntry;

// What a Bullet object's user index says it is.
enum ObjectKind : int { kQueryObject = 1, kStaticSolid = 2, kBody = 3 };

// A registered collider with its Bullet objects and a copy of the settings they were built from.
// Bullet holds raw pointers to this entry, its objects and its shape, so the entry must keep its
// address and be detached before it is destroyed.
struct ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t id = 0;      // the collider's instance id: pair order
    std::uint64_t serial = 0;  // this registration; a re-enabled collider gets a new one
    BodyEntry* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject query;
    bool inQueryWorld = false;
    std::unique_ptr<btCollisionObject> solid;  // static solid colliders only

    // State as of the last sync.
    bool fresh = true;
    // Needed because adding or removing a body can change which body a collider belongs to while
    // the collider's own settings and pose stay the same.
    bool recheckAttachment = true;
    ShapeSpec spec;
    glm::vec3 center{0.0f};
    glm::vec3 scale{1.0f};
    bool isTrigger = false;
    // The transform's worldVersion() at the last sync; a different number there means the pose has
    // to be copied again.
    std::uint64_t version = 0;
    glm::vec3 localPosition{0.0f};  // relative to the body's frame, for solid colliders of a body
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Snapshot of the Rigidbody fields that reach Bullet. SyncBody compares it as a whole, so a field
// added here takes part in change detection once SettingsOf fills it.
struct BodySettings {
    bool isKinematic = false;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

// A registered Rigidbody. The Bullet body's origin is the centre of mass, not the Transform's
// position, so PlaceBody adds the rotated centerOfMass and WriteBack takes it off again.
struct BodyEntry {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool hasSolids = false;
    // Starts true so that the first Sync builds the compound and puts the body into the dynamics
    // world.
    bool rebuild = true;
    BodySettings settings;
    glm::vec3 centerOfMass{0.0f};  // in the body's frame
    std::uint64_t version = 0;
};

// Private parts of the components that only the physics world touches.
struct Access {
    static ShapeSpec Shape(const Collider& c) { return c.Shape(); }
    // Handed out by reference so that Add and Remove can set and clear the component's pointer in
    // place.
    static ColliderEntry*& Entry(Collider& c) { return c.entry_; }
    static BodyEntry*& Entry(Rigidbody& rb) { return rb.entry_; }
    static const BodyEntry* Entry(const Rigidbody& rb) { return rb.entry_; }
    // The stored velocities are what a body reports while it isn't simulated and what RebuildBody
    // starts it with; once it is simulated, Bullet's values count.
    static glm::vec3& StoredVelocity(Rigidbody& rb) { return rb.velocity_; }
    static const glm::vec3& StoredVelocity(const Rigidbody& rb) { return rb.velocity_; }
    static glm::vec3& StoredAngularVelocity(Rigidbody& rb) { return rb.angularVelocity_; }
    static const glm::vec3& StoredAngularVelocity(const Rigidbody& rb) { return rb.angularVelocity_; }
    static glm::vec3& PendingForce(Rigidbody& rb) { return rb.pendingForce_; }
    static glm::vec3 Masked(const Rigidbody& rb, glm::vec3 v, bool angular) { return rb.Masked(v, angular); }
};

}  // namespace physics_detail

using namespace physics_detail;

namespace {

// Gives Bullet a finite end point even when the caller passes an infinite distance.
constexpr float kMaxRayDistance = 10000.0f;
// Floor for half extents and radii, so that a size or scale of zero still gives a shape with some
// thickness.
constexpr float kMinExtent = 0.0001f;
// Bullet multiplies the frictions of the two surfaces: two default surfaces grip with 0.6.
constexpr float kFriction = 0.7746f;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// Bullet's constructor takes w last and glm's takes it first, so the two conversions list the
// components in a different order.
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// Static solids carry a ColliderEntry pointer too, but under another index, so they give null
// here.
ColliderEntry* QueryEntryOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kQueryObject ? static_cast<ColliderEntry*>(o->getUserPointer()) : nullptr;
}

// The index has to be tested before the cast, because it decides which type the user pointer has.
BodyEntry* BodyEntryOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kBody ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
}

// A pair may raise trigger events: one side a trigger, one side moving with a body, and not two
// colliders of the same body.
bool TriggerPairQualifies(const ColliderEntry& a, const ColliderEntry& b) {
    if (!a.isTrigger && !b.isTrigger) return false;
    if (!a.body && !b.body) return false;
    // Two colliders without a body were refused above, so unequal pointers also cover a body's
    // collider against a static one: null and a body pass, the same body twice doesn't.
    return a.body != b.body;
}

// Asked when the broadphase is about to form a pair, not on each step. A pair therefore outlives a
// change of trigger flag or body unless the object is re-added, as SetupObjects does.
struct QueryPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ColliderEntry* a = QueryEntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ColliderEntry* b = QueryEntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        return a && b && TriggerPairQualifies(*a, *b);
    }
};

// Physical contacts: a dynamic body against anything solid, never static against static or
// kinematic against kinematic.
struct DynamicsPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        const BodyEntry* a = BodyEntryOf(o0);
        const BodyEntry* b = BodyEntryOf(o1);
        // hasSolids changes in RebuildBody while the body is out of the world, so re-adding it
        // puts this question again.
        if ((a && !a->hasSolids) || (b && !b->hasSolids)) return false;
        if (a && b) return a != b && (!a->settings.isKinematic || !b->settings.isKinematic);
        if (a) return !a->settings.isKinematic && o1->getUserIndex() == kStaticSolid;
        if (b) return !b->settings.isKinematic && o0->getUserIndex() == kStaticSolid;
        return false;
    }
};

// Scale is baked into the dimensions, since a Bullet pose has none. Negative sizes and scales
// count by their absolute value, so a mirrored object keeps the same shape.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeSpec& spec, glm::vec3 scale) {
    scale = glm::abs(scale);
    switch (spec.kind) {
        case ShapeSpec::Kind::Box: {
            const glm::vec3 half = glm::max(glm::abs(spec.size) * scale * 0.5f, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ShapeSpec::Kind::Sphere: {
            // A sphere can't be stretched along one axis: radius 0.5 under scale (1, 3, 2) becomes
            // 1.5 all round.
            const float r = std::max(std::abs(spec.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case ShapeSpec::Kind::Capsule: {
            const int axis = spec.axis;
            // Picks the two axes other than the capsule's own by wrapping round: axis 1 gives 2
            // and 0, axis 2 gives 0 and 1.
            const float cross = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(std::abs(spec.radius) * cross, kMinExtent);
            // Bullet's height is the straight part between the two cap centres.
            const float straight = std::max(std::abs(spec.height) * scale[axis] - 2.0f * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
            return std::make_unique<btCapsuleShape>(r, straight);
        }
    }
    return nullptr;
}

// Serves as a weight for the centre of mass, so it leaves out the kMinExtent floor: a flat box has
// volume 0 here, and RebuildBody raises that to a tiny weight.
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
            // Height 2 with radius 0.5 leaves a straight part of 1. Height 0.8 would leave -0.2,
            // which is clamped to 0, so the volume is that of a sphere.
            const float straight = std::max(std::abs(spec.height) * scale[spec.axis] - 2.0f * r, 0.0f);
            return kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
        }
    }
    return 0.0f;
}

// A collider's pose in its body's frame (the body's world position and rotation, without scale),
// built from local transforms only so that it stays exactly the same while the body moves.
void PoseInBody(const Transform& collider, const Transform& body, glm::vec3 center, glm::vec3& position,
                glm::quat& rotation) {
    // When the collider sits on the body's own object the loop doesn't run, and the result is the
    // scaled centre with no rotation.
    glm::vec3 p = center;
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* t = &collider; t && t != &body; t = t->parent()) {
        // Each pass takes p from t's local space into its parent's: scale first, then rotation,
        // then translation. Another order would give a different point.
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
    }
    // The body's scale comes in last because the frame itself has none: a child at x = 1 below a
    // body scaled by 2 ends up at x = 2.
    position = body.lossyScale() * p;
    rotation = q;
}

// Scale moves the centre through TransformPoint but isn't part of the pose returned, as the shape
// already includes it.
btTransform WorldPoseOf(const Transform& t, glm::vec3 center) {
    const glm::vec3 p = t.TransformPoint(center);
    return btTransform(ToBt(t.rotation()), ToBt(p));
}

// Overlap means the shapes intersect; touching is not enough.
bool Penetrates(btScalar distance) { return distance < 0; }

// The pair outlives the step that found it, so it keeps Refs and serials that are checked again
// before each hook instead of plain pointers.
struct TriggerPair {
    std::uint64_t a = 0, b = 0;  // collider instance ids, a < b
    Ref<Collider> colliderA, colliderB;
    std::uint64_t serialA = 0, serialB = 0;
};

// Serials are left out, so the same two colliders match from step to step by id alone. The set
// differences and the binary search need lists sorted by this very order.
bool PairLess(const TriggerPair& x, const TriggerPair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }

}  // namespace

// The Bullet worlds hold pointers to the config, dispatchers, broadphases and solver, so those
// must be declared before the world that uses them and be destroyed after it.
struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner) : self(owner), config(SmallPools()) {
        // Both filters are in place before an object is added, so no pair is formed without them.
        dynamics.getPairCache()->setOverlapFilterCallback(&dynamicsFilter);
        queries.getPairCache()->setOverlapFilterCallback(&queryFilter);
        // Static objects get their bounds updated when they move, not every step.
        dynamics.setForceUpdateAllAabbs(false);
        queries.setForceUpdateAllAabbs(false);
        dynamics.setGravity(btVector3(0, 0, 0));  // each body carries its own
    }

    // The entries are declared after the worlds and so are destroyed before them; without this
    // detaching, the worlds would be left with pointers to freed objects. Clearing the components'
    // pointers makes ~Collider skip its call into this module.
    ~Impl() {
        for (auto& c : colliders) {
            DetachObjects(*c);
            Access::Entry(*c->collider) = nullptr;
        }
        for (auto& b : bodies) {
            if (b->inWorld) dynamics.removeRigidBody(b->body.get());
            Access::Entry(*b->rb) = nullptr;
        }
    }

    // Runs in the constructor's initialiser list, before config exists, so it is static and uses
    // no member.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    btCollisionDispatcher queryDispatcher{&config};
    btDbvtBroadphase queryBroadphase;
    btCollisionWorld queries{&queryDispatcher, &queryBroadphase, &config};
    DynamicsPairFilter dynamicsFilter;
    QueryPairFilter queryFilter;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // registration order
    std::vector<std::unique_ptr<BodyEntry>> bodies;         // registration order: write-back order
    // Shapes replaced or unregistered that a body's compound may still point to until its rebuild.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    std::vector<TriggerPair> overlaps;  // sorted by PairLess
    std::uint64_t nextSerial = 1;
    bool attachmentsChanged = false;

    // --- registration ---

    void Add(Collider& c) {
        auto e = std::make_unique<ColliderEntry>();
        e->collider = &c;
        e->id = c.instanceId();
        e->serial = nextSerial++;
        e->query.setUserIndex(kQueryObject);
        e->query.setUserPointer(e.get());
        Access::Entry(c) = e.get();
        // Moving the unique_ptr leaves the entry's address as it was, so the pointers set above
        // stay valid. Nothing has entered a Bullet world yet; the next Sync builds the shape and
        // objects, as the entry is still fresh.
        colliders.push_back(std::move(e));
    }

    // A collider without an entry is ignored, so a second call changes nothing.
    void Remove(Collider& c) {
        ColliderEntry* e = Access::Entry(c);
        if (!e) return;
        DetachObjects(*e);
        // e->body is the body as of the last sync, which is the one whose compound still holds
        // this shape, even if the hierarchy has changed since.
        if (e->body && !e->isTrigger) e->body->rebuild = true;
        if (e->shape) retired.push_back(std::move(e->shape));
        // Leaves its overlaps without exit events.
        std::erase_if(overlaps, [id = e->id](const TriggerPair& p) { return p.a == id || p.b == id; });
        Access::Entry(c) = nullptr;
        // Frees the entry, so it has to come after the last use of e.
        std::erase_if(colliders, [e](const auto& p) { return p.get() == e; });
    }

    void Add(Rigidbody& rb) {
        auto b = std::make_unique<BodyEntry>();
        b->rb = &rb;
        b->compound = std::make_unique<btCompoundShape>(false);
        // There is no motion state, since PlaceBody and WriteBack carry poses in and out. The mass
        // of 1 lasts until ApplySettings runs in the first rebuild.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->compound.get());
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserIndex(kBody);
        b->body->setFriction(kFriction);
        b->body->setUserPointer(b.get());
        Access::Entry(rb) = b.get();
        bodies.push_back(std::move(b));
        attachmentsChanged = true;  // colliders at and below it now move with it
    }

    void Remove(Rigidbody& rb) {
        BodyEntry* b = Access::Entry(rb);
        if (!b) return;
        if (b->inWorld) dynamics.removeRigidBody(b->body.get());
        for (auto& c : colliders)
            if (c->body == b) {
                // The entry this points to is freed below, and the next SyncCollider would write
                // to it. Marking the collider fresh makes that sync build new objects, static or
                // under another body.
                c->body = nullptr;
                c->fresh = true;
            }
        // A body that comes back starts at rest, as a newly made one would.
        Access::StoredVelocity(rb) = glm::vec3(0.0f);
        Access::StoredAngularVelocity(rb) = glm::vec3(0.0f);
        Access::PendingForce(rb) = glm::vec3(0.0f);
        Access::Entry(rb) = nullptr;
        // The compound goes with the entry, but its child shapes don't: they belong to the
        // collider entries.
        std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
        attachmentsChanged = true;
    }

    // --- Bullet objects of a collider ---

    void DetachObjects(ColliderEntry& e) {
        // Works at any stage of an entry's life: the flag tells whether the query object was
        // added, and a solid exists just while it is in the dynamics world. The shape is left
        // alone.
        if (e.inQueryWorld) queries.removeCollisionObject(&e.query);
        e.inQueryWorld = false;
        if (e.solid) dynamics.removeCollisionObject(e.solid.get());
        e.solid.reset();
    }

    // (Re)creates the collider's objects after its shape, trigger flag or body changed. Re-adding
    // also drops the broadphase pairs, which were filtered under the old settings.
    void SetupObjects(ColliderEntry& e, const btTransform& pose) {
        DetachObjects(e);
        e.query.setCollisionShape(e.shape.get());
        e.query.setWorldTransform(pose);
        e.query.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  (e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        // Only pairs with an active side get a narrow phase: colliders of bodies are the active ones.
        e.query.forceActivationState(e.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        queries.addCollisionObject(&e.query);
        e.inQueryWorld = true;
        // A body's solid colliders take part in the dynamics as children of its compound, and
        // triggers take no part in it, so neither gets an object here.
        if (!e.body && !e.isTrigger) {
            e.solid = std::make_unique<btCollisionObject>();
            e.solid->setUserIndex(kStaticSolid);
            e.solid->setUserPointer(&e);
            e.solid->setCollisionShape(e.shape.get());
            e.solid->setWorldTransform(pose);
            e.solid->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            e.solid->setFriction(kFriction);
            e.solid->forceActivationState(ISLAND_SLEEPING);
            dynamics.addCollisionObject(e.solid.get());
        }
    }

    void MoveObjects(ColliderEntry& e, const btTransform& pose) {
        e.query.setWorldTransform(pose);
        // With forced bounds updates turned off, the broadphase would go on looking for a resting
        // object at its old place without this call.
        queries.updateSingleAabb(&e.query);
        if (e.solid) {
            e.solid->setWorldTransform(pose);
            dynamics.updateSingleAabb(e.solid.get());
        }
    }

    void SyncCollider(ColliderEntry& e) {
        Collider& c = *e.collider;
        const Transform& t = c.transform();
        const ShapeSpec spec = Access::Shape(c);
        // The centre is compared apart from the spec because it shifts the pose without changing
        // the shape, so it leads to a move and not to a new shape.
        const bool settingsChanged = e.fresh || !(spec == e.spec) || c.isTrigger != e.isTrigger || c.center != e.center;
        if (!settingsChanged && !e.recheckAttachment && t.worldVersion() == e.version) return;

        Rigidbody* rb = c.attachedRigidbody();
        BodyEntry* body = rb ? Access::Entry(*rb) : nullptr;
        const btTransform pose = WorldPoseOf(t, c.center);  // also brings the transform up to date
        const glm::vec3 scale = t.lossyScale();
        // Read after the pose has been computed, so that the version recorded belongs to the
        // values used.
        e.version = t.worldVersion();
        e.recheckAttachment = false;

        // Scale counts as a change of shape because it is baked in; a new position or rotation
        // alone leaves the shape as it is.
        const bool reshape = e.fresh || !(spec == e.spec) || scale != e.scale;
        if (reshape || body != e.body || c.isTrigger != e.isTrigger) {
            // The old body loses a solid, the new one gains one: both need a new compound.
            if (e.body && !e.isTrigger) e.body->rebuild = true;
            if (reshape) {
                if (e.shape) retired.push_back(std::move(e.shape));
                e.shape = MakeShape(spec, scale);
            }
            // From here on the entry takes the new values. The old body and trigger flag were
            // needed until now to tell which body loses a solid.
            e.fresh = false;
            e.spec = spec;
            e.scale = scale;
            e.isTrigger = c.isTrigger;
            e.body = body;
            if (body && !e.isTrigger) body->rebuild = true;
            SetupObjects(e, pose);
        } else {
            MoveObjects(e, pose);
        }
        e.center = c.center;

        if (body && !e.isTrigger) {
            glm::vec3 p;
            glm::quat q;
            PoseInBody(t, body->rb->transform(), c.center, p, q);
            // A collider moved within its body changes this pose and needs a new compound and
            // centre of mass. One that is merely carried along by the body keeps its pose and
            // costs no rebuild.
            if (p != e.localPosition || q != e.localRotation) body->rebuild = true;
            e.localPosition = p;
            e.localRotation = q;
        }
    }

    // --- bodies ---

    BodySettings SettingsOf(const Rigidbody& rb) const {
        // Filled by position, so the order must follow the fields of BodySettings. The floor
        // matters because Bullet takes a mass of 0 as immovable: a mass of 0 or -5 becomes 0.0001.
        return {rb.isKinematic, std::max(rb.mass, 0.0001f), rb.drag, rb.angularDrag, rb.useGravity, rb.constraints};
    }

    void ApplyGravity(BodyEntry& b) {
        const bool falls = b.settings.useGravity && !b.settings.isKinematic;
        // Bodies get gravity just from here, as the world's own is zero. It is called again when
        // the settings or the gravity change.
        b.body->setGravity(falls ? ToBt(self.gravity_) : btVector3(0, 0, 0));
    }

    void ApplySettings(BodyEntry& b) {
        const BodySettings& s = b.settings;
        btRigidBody& body = *b.body;
        if (s.isKinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            // An inertia of 0 would count as unlimited, and torque could not turn the body. Mass
            // 10 gives 1 on each axis.
            btVector3 inertia(s.mass * 0.1f, s.mass * 0.1f, s.mass * 0.1f);  // a body with no solid shape
            if (b.hasSolids) b.compound->calculateLocalInertia(s.mass, inertia);
            body.setMassProps(s.mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        // Without this flag, adding the body to the world would overwrite its gravity with the
        // world's zero.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        ApplyGravity(b);
        const int c = static_cast<int>(s.constraints);
        // A set bit gives its axis a factor of 0. Constraints of 2 + 32 = 34 give a linear factor
        // of (0, 1, 1) and an angular one of (1, 0, 1).
        auto free = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(free(2), free(4), free(8)));
        body.setAngularFactor(btVector3(free(16), free(32), free(64)));
        body.setDamping(0, 0);  // drag is applied before each step, see ApplyDrag
        body.updateInertiaTensor();
        // Sleeping bodies would not notice colliders moved or removed under them.
        body.forceActivationState(DISABLE_DEACTIVATION);
        // The factors act on forces and impulses still to come, so speed the body already has
        // along a newly frozen axis must be taken out here.
        if (!s.isKinematic) {
            body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
        }
    }

    // Puts the body where its Transform is. `teleport` also resets the pose Bullet derives
    // kinematic velocities from, so the jump pushes nothing.
    void PlaceBody(BodyEntry& b, bool teleport) {
        const Transform& t = b.rb->transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        // With p = (0, 1, 0), no rotation and a centre of mass at (0, 0.5, 0), the Bullet body
        // goes to (0, 1.5, 0).
        const btTransform pose(ToBt(q), ToBt(p + q * b.centerOfMass));
        b.body->setWorldTransform(pose);
        if (teleport) b.body->setInterpolationWorldTransform(pose);
        b.version = t.worldVersion();
    }

    // Gathers the body's solids into a new compound, applies all settings and re-adds the body,
    // which also has its pairs filtered afresh. The colliders must be synced first, because their
    // body, shape, scale and local pose are read here.
    void RebuildBody(BodyEntry& b) {
        btRigidBody& body = *b.body;
        // Has to be asked before the removal and the new settings change the answer. A simulated
        // body's speed is held by Bullet, that of a new or kinematic one by the component.
        const bool wasSimulated = b.inWorld && !body.isStaticOrKinematicObject();
        const btVector3 v = wasSimulated ? body.getLinearVelocity() : ToBt(Access::StoredVelocity(*b.rb));
        const btVector3 w = wasSimulated ? body.getAngularVelocity() : ToBt(Access::StoredAngularVelocity(*b.rb));
        if (b.inWorld) dynamics.removeRigidBody(&body);
        b.inWorld = false;

        std::vector<ColliderEntry*> solids;
        for (auto& c : colliders)
            if (c->body == &b && !c->isTrigger && c->shape) solids.push_back(c.get());
        // Sorting by id makes the child order, and with it the rounding of the sums below,
        // independent of the order in which colliders were enabled.
        std::sort(solids.begin(), solids.end(), [](auto* x, auto* y) { return x->id < y->id; });

        // Centre of mass: the volume-weighted middle of the solid shapes.
        glm::vec3 sum(0.0f);
        float total = 0.0f;
        for (ColliderEntry* c : solids) {
            const float vol = std::max(Volume(c->spec, c->scale), 1e-9f);
            // Volumes of 1 at x = 0 and 3 at x = 4 give 12 / 4, so the centre lies at x = 3.
            sum += c->localPosition * vol;
            total += vol;
        }
        b.centerOfMass = total > 0.0f ? sum / total : glm::vec3(0.0f);

        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
        for (ColliderEntry* c : solids)
            compound->addChildShape(btTransform(ToBt(c->localRotation), ToBt(c->localPosition - b.centerOfMass)),
                                    c->shape.get());
        // The body must let go of the old compound first, because the assignment on the next line
        // frees it.
        body.setCollisionShape(compound.get());
        b.compound = std::move(compound);
        b.hasSolids = !solids.empty();

        b.settings = SettingsOf(*b.rb);
        // Comes after the compound and hasSolids are set, since the inertia is calculated from
        // them.
        ApplySettings(b);
        // A new centre of mass shifts the Bullet origin although the object hasn't moved;
        // teleporting keeps that shift from counting as motion.
        PlaceBody(b, true);
        glm::vec3& pending = Access::PendingForce(*b.rb);
        if (!b.settings.isKinematic) {
            body.setLinearVelocity(v * body.getLinearFactor());
            body.setAngularVelocity(w * body.getAngularFactor());
            // Hands over the forces that ApplyForce collected while the body wasn't simulated.
            body.applyCentralForce(ToBt(pending));
        } else {
            // A kinematic body's velocity is whatever code sets next, not what it had while falling.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            Access::StoredVelocity(*b.rb) = glm::vec3(0.0f);
            Access::StoredAngularVelocity(*b.rb) = glm::vec3(0.0f);
        }
        // Cleared in both cases, so that no force is applied twice; for a kinematic body the ones
        // collected so far are dropped.
        pending = glm::vec3(0.0f);
        dynamics.addRigidBody(&body);
        b.inWorld = true;
        b.rebuild = false;
    }

    void SyncBody(BodyEntry& b) {
        const BodySettings now = SettingsOf(*b.rb);
        if (!(now == b.settings)) {
            // These two change the mass properties, and the kinematic flag also decides which
            // pairs are allowed, so the body has to be re-added. The other settings can be applied
            // in place.
            if (now.isKinematic != b.settings.isKinematic || now.mass != b.settings.mass) {
                b.rebuild = true;
            } else {
                b.settings = now;
                ApplySettings(b);
            }
        }
    }

    void MoveBodyIfMoved(BodyEntry& b) {
        if (b.rb->transform().worldVersion() == b.version) return;
        // Kinematic bodies keep the previous pose so Bullet sees their motion and pushes with it.
        PlaceBody(b, !b.settings.isKinematic);
    }

    void Sync() {
        if (attachmentsChanged) {
            for (auto& c : colliders) c->recheckAttachment = true;
            attachmentsChanged = false;
        }
        // The order matters: syncing a collider may mark its old or new body for rebuild, so
        // rebuilds wait until all colliders are done.
        for (auto& b : bodies) SyncBody(*b);
        for (auto& c : colliders) SyncCollider(*c);
        for (auto& b : bodies) {
            if (b->rebuild)
                RebuildBody(*b);
            else
                MoveBodyIfMoved(*b);
        }
        // Any body whose compound used one of these shapes was marked for rebuild and has its new
        // compound by now, so nothing points to them any more.
        retired.clear();
    }

    // Each step multiplies velocities by 1 / (1 + drag * dt): stable for any drag, and the same
    // rule as common engines use.
    void ApplyDrag(float dt) {
        for (auto& b : bodies) {
            if (!b->inWorld || b->settings.isKinematic) continue;
            // Negative drag counts as 0; otherwise it would speed the body up, and the divisor
            // below could reach zero.
            const float linear = std::max(b->settings.drag, 0.0f), angular = std::max(b->settings.angularDrag, 0.0f);
            // With drag 2 and dt 0.02 the divisor is 1.04, so a speed of 10 drops to about 9.62.
            if (linear > 0) b->body->setLinearVelocity(b->body->getLinearVelocity() / (1 + linear * dt));
            if (angular > 0) b->body->setAngularVelocity(b->body->getAngularVelocity() / (1 + angular * dt));
        }
    }

    void WriteBack() {
        for (auto& b : bodies) {
            if (!b->inWorld || b->settings.isKinematic) continue;
            const btTransform& x = b->body->getWorldTransform();
            // Normalised so that rounding from the matrix conversion doesn't build up over many
            // steps.
            const glm::quat q = glm::normalize(ToGlm(x.getRotation()));
            const glm::vec3 p = ToGlm(x.getOrigin()) - q * b->centerOfMass;
            Transform& t = b->rb->transform();
            t.SetPositionAndRotation(p, q);
            (void)t.position();  // clean, so that the next change counts again
            // Marks this move as already known. Otherwise MoveBodyIfMoved would take it for a move
            // from outside and put the body in place again.
            b->version = t.worldVersion();
        }
    }

    // --- triggers ---

    std::vector<TriggerPair> CurrentOverlaps() {
        // Only points found in this pass count: stale ones from earlier steps are dropped first.
        for (int i = 0; i < queryDispatcher.getNumManifolds(); ++i)
            queryDispatcher.getManifoldByIndexInternal(i)->clearManifold();
        // Forms the pairs that QueryPairFilter lets through and runs the narrow phase on them,
        // which fills the manifolds read below.
        queries.performDiscreteCollisionDetection();

        std::vector<TriggerPair> now;
        for (int i = 0; i < queryDispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = queryDispatcher.getManifoldByIndexInternal(i);
            // A manifold alone proves nothing: it can exist for two shapes whose bounds overlap
            // while the shapes stay apart. One penetrating point is enough.
            bool overlapping = false;
            for (int k = 0; k < m->getNumContacts() && !overlapping; ++k)
                overlapping = Penetrates(m->getContactPoint(k).getDistance());
            if (!overlapping) continue;
            const ColliderEntry* x = QueryEntryOf(m->getBody0());
            const ColliderEntry* y = QueryEntryOf(m->getBody1());
            if (!x || !y || !TriggerPairQualifies(*x, *y)) continue;
            // Bullet may report the two sides either way round; putting the lower id first gives
            // each pair a single key.
            if (x->id > y->id) std::swap(x, y);
            now.push_back({x->id, y->id, Ref<Collider>(x->collider), Ref<Collider>(y->collider), x->serial, y->serial});
        }
        // Brings duplicates next to each other for unique and gives UpdateTriggers the sorted list
        // its set differences require.
        std::sort(now.begin(), now.end(), PairLess);
        now.erase(std::unique(now.begin(), now.end(), [](const auto& p, const auto& q) { return p.a == q.a && p.b == q.b; }),
                  now.end());
        return now;
    }

    void UpdateTriggers() {
        std::vector<TriggerPair> now = CurrentOverlaps();
        std::vector<TriggerPair> exits, enters;
        // If the last step had pairs 1-2 and 1-3 and this one has 1-3 and 2-4, then 1-2 exits, 2-4
        // enters and 1-3 raises nothing.
        std::set_difference(overlaps.begin(), overlaps.end(), now.begin(), now.end(), std::back_inserter(exits), PairLess);
        std::set_difference(now.begin(), now.end(), overlaps.begin(), overlaps.end(), std::back_inserter(enters), PairLess);
        // The new state is in place before any hook runs, so that hooks which throw, disable or
        // destroy colliders leave it consistent.
        overlaps = std::move(now);
        // Both lists are local, so a hook that changes overlaps can't disturb these loops.
        for (const TriggerPair& p : exits) Deliver(p, false);
        for (const TriggerPair& p : enters) Deliver(p, true);
    }

    // True just for the registration that took part in the overlap. A collider that a hook
    // disabled and enabled again has a new serial and fails, although it still exists.
    static bool StillRegistered(const Ref<Collider>& c, std::uint64_t serial) {
        Collider* collider = c.get();
        const ColliderEntry* e = collider ? Access::Entry(*collider) : nullptr;
        return e && e->serial == serial;
    }

    bool StillValid(const TriggerPair& p, bool enter) const {
        if (!StillRegistered(p.colliderA, p.serialA) || !StillRegistered(p.colliderB, p.serialB)) return false;
        // An exiting pair has already left overlaps, so the lookup is made for enters alone; it
        // fails if the pair has been dropped since.
        return !enter || std::binary_search(overlaps.begin(), overlaps.end(), p, PairLess);
    }

    // The collider's object, then the body's object when the collider sits below it.
    static std::vector<Ref<GameObject>> ReceiversOf(Collider& c) {
        std::vector<Ref<GameObject>> out{Ref<GameObject>(&c.gameObject())};
        // Without the last test, a collider on the body's own object would list that object twice
        // and its hooks would run twice.
        if (const ColliderEntry* e = Access::Entry(c); e && e->body && &e->body->rb->gameObject() != &c.gameObject())
            out.emplace_back(&e->body->rb->gameObject());
        return out;
    }

    // Side 0 calls the hooks on A's receivers with B as the other collider, side 1 does the
    // reverse. A hook may disable or destroy either collider, so the pair is checked again before
    // each one, and the rest of the delivery is dropped when it no longer holds.
    void Deliver(const TriggerPair& p, bool enter) {
        for (int side = 0; side < 2; ++side) {
            if (!StillValid(p, enter)) return;
            const Ref<Collider>& selfRef = side == 0 ? p.colliderA : p.colliderB;
            const Ref<Collider>& otherRef = side == 0 ? p.colliderB : p.colliderA;
            for (const Ref<GameObject>& receiver : ReceiversOf(*selfRef.get())) {
                GameObject* object = receiver.get();
                if (!object) continue;
                // Collected before a hook runs, because a hook may add or remove components and so
                // invalidate a loop over the object's own list.
                std::vector<Ref<Component>> components;
                for (const auto& c : object->components()) components.emplace_back(c.get());
                for (const Ref<Component>& ref : components) {
                    if (!StillValid(p, enter)) return;
                    Component* component = ref.get();
                    // Tested just before the call, so a component that an earlier hook destroyed
                    // or disabled is left out.
                    if (!component || !component->isActiveAndEnabled()) continue;
                    CallHook(*component, *otherRef.get(), enter);
                }
            }
        }
    }

    static void CallHook(Component& c, Collider& other, bool enter) {
        const char* hook = enter ? "OnTriggerEnter" : "OnTriggerExit";
        // Exceptions end here, so a hook that throws doesn't keep the remaining hooks or pairs
        // from being served.
        try {
            if (enter)
                c.OnTriggerEnter(other);
            else
                c.OnTriggerExit(other);
        } catch (const std::exception& e) {
            Log::Error(Concat(hook, " of '", c.gameObject().transform().path(), "' threw: ", e.what()));
        } catch (...) {
            Log::Error(Concat(hook, " of '", c.gameObject().transform().path(), "' threw an unknown exception"));
        }
    }

    // --- queries ---

    // Layer and trigger filter shared by the query callbacks.
    struct LayerFilter {
        unsigned layerMask;
        bool hitTriggers;
        // OverlapSphere puts its own probe here, so that the sphere doesn't find itself.
        const btCollisionObject* skip = nullptr;
        // Set for the second cast of Raycast, which has to hit the collider already found and no
        // other.
        const btCollisionObject* only = nullptr;
        bool Accepts(const btBroadphaseProxy* proxy) const {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == skip || (only && o != only)) return false;
            const ColliderEntry* e = QueryEntryOf(o);
            if (!e || (e->isTrigger && !hitTriggers)) return false;
            const int layer = e->collider->gameObject().layer();
            // Bit n of the mask lets layer n through: a mask of 5, binary 101, accepts layers 0
            // and 2.
            return (layerMask >> layer) & 1u;
        }
    };

    // Replaces Bullet's group and mask test with LayerFilter; the base class keeps the nearest
    // hit.
    struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
        RayCallback(const btVector3& from, const btVector3& to, LayerFilter f)
            : ClosestRayResultCallback(from, to), filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
        LayerFilter filter;
    };

    // Gathers the colliders behind the contact points. Several points on one collider add it
    // several times, and OverlapSphere removes the repeats.
    struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
        explicit OverlapCallback(LayerFilter f) : filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (!Penetrates(cp.getDistance())) return 0;
            // The probe can be on either side of a contact, so the collider is whichever object
            // isn't the one skipped.
            const btCollisionObject* other =
                w0->getCollisionObject() == filter.skip ? w1->getCollisionObject() : w0->getCollisionObject();
            if (ColliderEntry* e = QueryEntryOf(other)) found.push_back(e);
            return 0;
        }
        LayerFilter filter;
        std::vector<ColliderEntry*> found;
    };
};

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(World& world) : WorldModule(world), impl_(std::make_unique<Impl>(*this)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    // Stored before the loop because ApplyGravity reads it.
    gravity_ = g;
    for (auto& b : impl_->bodies) impl_->ApplyGravity(*b);
}

void PhysicsWorld::FixedStep(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    Impl& im = *impl_;
    im.Sync();
    im.ApplyDrag(dt);
    // A sub-step limit of 0 makes Bullet advance by dt in one go instead of saving up time and
    // splitting it into fixed steps.
    im.dynamics.stepSimulation(dt, 0, dt);
    im.WriteBack();
    im.Sync();  // colliders of bodies follow them before overlaps are found
    im.UpdateTriggers();
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

// Finds the collider with one cast along the whole ray, then may refine point and normal with a
// shorter one. The direction needs no unit length. A zero or non-finite direction, a distance that
// isn't positive or a non-finite origin returns false and leaves hit untouched.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, unsigned layerMask,
                           RaycastHit& hit, bool hitTriggers) {
    const float length = glm::length(direction);
    const bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
    if (!(length > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(length) || !finiteOrigin) return false;
    impl_->Sync();
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const glm::vec3 dir = direction / length;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    Impl::RayCallback cb(from, to, Impl::LayerFilter{layerMask, hitTriggers});
    impl_->queries.rayTest(from, to, cb);
    const ColliderEntry* e = QueryEntryOf(cb.m_collisionObject);
    if (!cb.hasHit() || !e) return false;
    // The fraction is relative to the length cast: 0.25 on a reach of 40 is a distance of 10.
    float distance = cb.m_closestHitFraction * reach;
    btVector3 point = cb.m_hitPointWorld, normal = cb.m_hitNormalWorld;

    // Bullet's ray cast error grows with the ray's length; a short second cast against the
    // collider found gives the exact point and normal. It starts outside: the ray entered there.
    constexpr float kRefineSpan = 0.5f;
    // Rays of up to 2 units keep the result of the first cast.
    if (reach > 4 * kRefineSpan) {
        // A first distance of 10 gives a second cast from 9.5 to 10.5. The clamps keep it within
        // the ray near either end.
        const float start = std::max(distance - kRefineSpan, 0.0f);
        const float end = std::min(distance + kRefineSpan, reach);
        const btVector3 a = ToBt(origin + dir * start), b = ToBt(origin + dir * end);
        Impl::RayCallback fine(a, b, Impl::LayerFilter{layerMask, hitTriggers});
        fine.filter.only = cb.m_collisionObject;
        impl_->queries.rayTest(a, b, fine);
        // If the short cast misses, the values of the first one stand.
        if (fine.hasHit()) {
            distance = start + fine.m_closestHitFraction * (end - start);
            point = fine.m_hitPointWorld;
            normal = fine.m_hitNormalWorld;
        }
    }
    hit.point = ToGlm(point);
    const glm::vec3 n = ToGlm(normal);
    // Normalising a zero vector would give NaN, so the normal then points back along the ray.
    hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : -dir;
    hit.distance = distance;
    hit.collider = e->collider;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                                   bool hitTriggers) {
    std::vector<Collider*> out;
    const bool finite = std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z);
    // A radius of 0 is accepted and raised to kMinExtent below, which makes it nearly a point
    // test. Negative, NaN and infinite values give an empty list.
    if (!(radius >= 0.0f) || !std::isfinite(radius) || !finite) return out;
    impl_->Sync();
    btSphereShape sphere(std::max(radius, kMinExtent));
    // Never added to the query world; contactTest borrows it for one call, so it can live on the
    // stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Impl::OverlapCallback cb(Impl::LayerFilter{layerMask, hitTriggers, &probe});
    impl_->queries.contactTest(&probe, cb);
    // Gives the caller an order that doesn't depend on how Bullet walks its pairs, and puts
    // repeats side by side for unique.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (ColliderEntry* e : cb.found) out.push_back(e->collider);
    return out;
}

std::size_t PhysicsWorld::triggerPairCount() const { return impl_->overlaps.size(); }

void PhysicsWorld::Add(Collider& c) { impl_->Add(c); }
void PhysicsWorld::Remove(Collider& c) { impl_->Remove(c); }
void PhysicsWorld::Add(Rigidbody& rb) { impl_->Add(rb); }
void PhysicsWorld::Remove(Rigidbody& rb) { impl_->Remove(rb); }

namespace {
// True when Bullet owns the body's velocity. A missing, not yet built or kinematic body fails, and
// the getters below then read the component's stored value.
bool Simulated(const BodyEntry* b) { return b && b->inWorld && !b->settings.isKinematic; }
}  // namespace

glm::vec3 PhysicsWorld::LinearVelocity(const Rigidbody& rb) const {
    const BodyEntry* b = Access::Entry(rb);
    return Simulated(b) ? ToGlm(b->body->getLinearVelocity()) : Access::StoredVelocity(rb);
}

glm::vec3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
    const BodyEntry* b = Access::Entry(rb);
    return Simulated(b) ? ToGlm(b->body->getAngularVelocity()) : Access::StoredAngularVelocity(rb);
}

// Without a simulated body this does nothing; the velocity stored in the component is what counts
// then.
void PhysicsWorld::SetLinearVelocity(Rigidbody& rb, const glm::vec3& v) {
    if (BodyEntry* b = Access::Entry(rb); Simulated(b)) b->body->setLinearVelocity(ToBt(v));
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, const glm::vec3& w) {
    if (BodyEntry* b = Access::Entry(rb); Simulated(b)) b->body->setAngularVelocity(ToBt(w));
}

// Forces on a body that isn't simulated add up in the component until RebuildBody hands over the
// sum, so one given right after the body was added isn't lost.
void PhysicsWorld::ApplyForce(Rigidbody& rb, const glm::vec3& force) {
    if (BodyEntry* b = Access::Entry(rb); Simulated(b))
        b->body->applyCentralForce(ToBt(force));
    else
        Access::PendingForce(rb) += force;
}

}  // namespace engine
