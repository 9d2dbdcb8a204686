// What the physics world keeps per collider, per body and per watched transform. Private to
// engine/physics: PhysicsWorld.cpp owns these, Dynamics.cpp gives them Bullet bodies.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/AabbTree.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Shapes.h"

class btCollisionShape;
class btCollisionObject;
class btCompoundShape;
class btRigidBody;

namespace engine::physics_detail {

struct BodyEntry;
struct ColliderEntry;

/// The physics side of one transform that carries colliders or a body: it hears the transform
/// move and queues itself once until the next sync.
struct Watch final : TransformListener {
    using Queue = std::vector<Watch*>;

    Watch(Transform& t, Queue& q) : transform(&t), queue(&q) { t.SetListener(this); }
    ~Watch() { transform->SetListener(nullptr); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    void TransformChanged(Transform&) override { Enqueue(); }
    void Enqueue() {
        if (queued) return;
        queued = true;
        queue->push_back(this);
    }

    Transform* transform;
    Queue* queue;
    std::vector<ColliderEntry*> colliders;  // registered colliders on this object
    BodyEntry* body = nullptr;              // the registered body on this object
    bool queued = false;
    std::size_t index = 0;  // in the world's list
};

/// The watch of a transform, if physics watches it.
inline Watch* WatchOf(const Transform& t) { return static_cast<Watch*>(t.listener()); }

struct ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t id = 0;      // the collider's instance id: pair order
    std::uint64_t serial = 0;  // this registration; a re-enabled collider gets a new one
    std::size_t index = 0;     // in the world's list
    Watch* watch = nullptr;
    BodyEntry* body = nullptr;

    // Settings and pose as of the last sync.
    bool fresh = true;
    bool settingsChanged = true;
    ShapeSpec spec;
    glm::vec3 center{0.0f};
    bool isTrigger = false;
    glm::vec3 scale{1.0f};
    WorldShape shape;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the object's world rotation
    Aabb bounds;

    // Broadphase: a leaf of the static tree, or of the body tree for colliders of bodies.
    int proxy = AabbTree::kNone;
    bool inBodyTree = false;

    // Trigger partners whose shapes overlap this one's now.
    std::vector<ColliderEntry*> touching;
    bool changed = false;        // moved or changed since the last trigger pass
    std::uint32_t passStamp = 0;  // the trigger pass that last looked at its pairs

    // The dynamics world's view, only while one exists and needs this collider.
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> solid;  // static solid colliders near dynamic bodies
    glm::vec3 localPosition{0.0f};             // pose in the body's frame, for solid colliders of bodies
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};

    ColliderEntry();
    ~ColliderEntry();
};

struct BodySettings {
    bool isKinematic = false;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    Watch* watch = nullptr;
    BodySettings settings;
    std::vector<ColliderEntry*> members;  // colliders moving with it
    std::uint64_t version = 0;            // its transform's version when last placed or written back

    // The dynamics world's view.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool hasSolids = false;
    bool rebuild = true;
    bool moved = false;            // placed since the last step
    glm::vec3 centerOfMass{0.0f};  // in the body's frame

    BodyEntry();
    ~BodyEntry();
};

// Private parts of the components that only the physics world touches.
struct Access {
    static ShapeSpec Shape(const Collider& c) { return c.Shape(); }
    static ColliderEntry*& Entry(Collider& c) { return c.entry_; }
    static BodyEntry*& Entry(Rigidbody& rb) { return rb.entry_; }
    static const BodyEntry* Entry(const Rigidbody& rb) { return rb.entry_; }
    static glm::vec3& StoredVelocity(Rigidbody& rb) { return rb.velocity_; }
    static const glm::vec3& StoredVelocity(const Rigidbody& rb) { return rb.velocity_; }
    static glm::vec3& StoredAngularVelocity(Rigidbody& rb) { return rb.angularVelocity_; }
    static const glm::vec3& StoredAngularVelocity(const Rigidbody& rb) { return rb.angularVelocity_; }
    static glm::vec3& PendingForce(Rigidbody& rb) { return rb.pendingForce_; }
};

}  // namespace engine::physics_detail
