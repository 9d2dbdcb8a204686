// The physics world's bookkeeping. Costs follow what moves:
//   - every watched Transform queues itself when it moves, and setters queue a collider whose
//     settings changed; a sync handles the queue and nothing else;
//   - colliders without a body live in a static tree (rebuilt balanced after a level's colliders
//     arrive), colliders of bodies in a body tree; boxes are fat, so swaying in place is free;
//   - trigger pairs are looked for only around colliders that changed, with exact yes-or-no tests;
//   - Bullet simulates only when there is a dynamic body, with only what came near one.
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
#include "engine/physics/Dynamics.h"
#include "engine/physics/PhysicsEntries.h"

namespace engine {
namespace physics_detail {

ColliderEntry::ColliderEntry() = default;
ColliderEntry::~ColliderEntry() = default;
BodyEntry::BodyEntry() = default;
BodyEntry::~BodyEntry() = default;

}  // namespace physics_detail

using namespace physics_detail;

namespace {

constexpr float kMaxRayDistance = 10000.0f;
constexpr float kMinExtent = 0.0001f;
// Fat boxes: a leaf's box reaches this far beyond its shape, and grows in place while it stays
// within `kMinSlack` (or half the shape's size) of it; beyond that it is put back in the tree.
constexpr float kFatMargin = 0.05f;
constexpr float kMinSlack = 0.25f;
// A dynamic body brings into the simulation what lies within this of its shapes (plus a step's travel).
constexpr float kDynamicsReach = 0.5f;

// A pair may raise trigger events: one side a trigger, one side moving with a body, and not two
// colliders of the same body.
bool Qualifies(const ColliderEntry& a, const ColliderEntry& b) {
    if (!a.isTrigger && !b.isTrigger) return false;
    if (!a.body && !b.body) return false;
    return a.body != b.body;
}

WorldShape MakeWorldShape(const ShapeSpec& spec, glm::vec3 scale, const glm::vec3& position, const glm::quat& rotation) {
    scale = glm::abs(scale);
    WorldShape s;
    s.center = position;
    switch (spec.kind) {
        case ShapeSpec::Kind::Box:
            s.kind = WorldShape::Kind::Box;
            s.axes = glm::mat3_cast(rotation);
            s.half = glm::max(glm::abs(spec.size) * scale * 0.5f, glm::vec3(kMinExtent));
            break;
        case ShapeSpec::Kind::Sphere:
            s.kind = WorldShape::Kind::Sphere;
            s.radius = std::max(std::abs(spec.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
            break;
        case ShapeSpec::Kind::Capsule: {
            const int axis = spec.axis;
            const float cross = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            s.kind = WorldShape::Kind::Capsule;
            s.radius = std::max(std::abs(spec.radius) * cross, kMinExtent);
            s.halfLength = 0.5f * std::max(std::abs(spec.height) * scale[axis] - 2.0f * s.radius, 0.0f);
            glm::vec3 along(0.0f);
            along[axis] = 1.0f;
            s.axis = rotation * along;
            break;
        }
    }
    return s;
}

Aabb Shifted(const Aabb& b, const glm::vec3& by) { return {b.min + by, b.max + by}; }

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

TriggerPair MakePair(const ColliderEntry& x, const ColliderEntry& y) {
    const ColliderEntry& lo = x.id < y.id ? x : y;
    const ColliderEntry& hi = x.id < y.id ? y : x;
    return {lo.id, hi.id, Ref<Collider>(lo.collider), Ref<Collider>(hi.collider), lo.serial, hi.serial};
}

bool Contains(const std::vector<ColliderEntry*>& list, const ColliderEntry* e) {
    return std::find(list.begin(), list.end(), e) != list.end();
}

void Unlink(std::vector<ColliderEntry*>& list, const ColliderEntry* e) {
    if (auto it = std::find(list.begin(), list.end(), e); it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner) : self(owner) {}

    ~Impl() {
        dynamics.reset();
        for (auto& c : colliders) Access::Entry(*c->collider) = nullptr;
        for (auto& b : bodies) Access::Entry(*b->rb) = nullptr;
    }

    PhysicsWorld& self;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;  // entry->index is the slot
    std::vector<std::unique_ptr<BodyEntry>> bodies;         // registration order: write-back order
    std::vector<std::unique_ptr<Watch>> watches;            // watch->index is the slot
    Watch::Queue dirty;
    Watch::Queue processing;
    AabbTree staticTree, bodyTree;
    std::vector<ColliderEntry*> changed;  // moved or changed since the last trigger pass
    std::unique_ptr<Dynamics> dynamics;   // made with the first dynamic body
    int dynamicBodies = 0;
    std::size_t pairCount = 0;
    std::uint64_t nextSerial = 1;
    std::uint32_t pass = 0;

    // Scratch space, kept to spare allocations.
    std::vector<ColliderEntry*> found;
    std::vector<TriggerPair> enters, exits;
    std::vector<Ref<Component>> receivers;

    // --- watches ---

    Watch& WatchFor(Transform& t) {
        if (Watch* w = WatchOf(t)) return *w;
        auto w = std::make_unique<Watch>(t, dirty);
        w->index = watches.size();
        watches.push_back(std::move(w));
        return *watches.back();
    }

    void ReleaseWatch(Watch& w) {
        if (!w.colliders.empty() || w.body) return;
        if (w.queued) std::erase(dirty, &w);
        const std::size_t slot = w.index;
        if (slot + 1 != watches.size()) {
            watches[slot] = std::move(watches.back());
            watches[slot]->index = slot;
        }
        watches.pop_back();
    }

    // The nearest registered body at or above `t`.
    static BodyEntry* FindBody(const Transform& t) {
        for (const Transform* p = &t; p; p = p->parent())
            if (const Watch* w = WatchOf(*p); w && w->body) return w->body;
        return nullptr;
    }

    // Every collider at or below `t` looks for its body again.
    static void RequeueSubtree(Transform& t) {
        if (Watch* w = WatchOf(t)) w->Enqueue();
        for (Transform* child : t.children()) RequeueSubtree(*child);
    }

    // --- registration ---

    void Add(Collider& c) {
        auto e = std::make_unique<ColliderEntry>();
        e->collider = &c;
        e->id = c.instanceId();
        e->serial = nextSerial++;
        e->index = colliders.size();
        Watch& w = WatchFor(c.transform());
        w.colliders.push_back(e.get());
        e->watch = &w;
        Access::Entry(c) = e.get();
        colliders.push_back(std::move(e));
        w.Enqueue();
    }

    void Remove(Collider& c) {
        ColliderEntry* e = Access::Entry(c);
        if (!e) return;
        // Leaves its overlaps without exit events.
        for (ColliderEntry* other : e->touching) Unlink(other->touching, e);
        pairCount -= e->touching.size();
        e->touching.clear();
        if (e->proxy != AabbTree::kNone) (e->inBodyTree ? bodyTree : staticTree).Remove(e->proxy);
        if (e->changed) std::erase(changed, e);
        if (e->body) {
            std::erase(e->body->members, e);
            if (!e->isTrigger) e->body->rebuild = true;
        }
        if (dynamics) {
            dynamics->RemoveStatic(*e);
            dynamics->Retire(std::move(e->btShape));
        }
        Watch& w = *e->watch;
        std::erase(w.colliders, e);
        ReleaseWatch(w);
        Access::Entry(c) = nullptr;
        const std::size_t slot = e->index;
        if (slot + 1 != colliders.size()) {
            colliders[slot] = std::move(colliders.back());
            colliders[slot]->index = slot;
        }
        colliders.pop_back();
    }

    void Add(Rigidbody& rb) {
        auto b = std::make_unique<BodyEntry>();
        b->rb = &rb;
        b->settings = SettingsOf(rb);
        Watch& w = WatchFor(rb.transform());
        w.body = b.get();
        b->watch = &w;
        if (!b->settings.isKinematic) ++dynamicBodies;
        Access::Entry(rb) = b.get();
        bodies.push_back(std::move(b));
        RequeueSubtree(rb.transform());  // colliders at and below it now move with it
    }

    void Remove(Rigidbody& rb) {
        BodyEntry* b = Access::Entry(rb);
        if (!b) return;
        if (dynamics) dynamics->Remove(*b);
        for (ColliderEntry* c : b->members) c->body = nullptr;
        if (!b->settings.isKinematic) --dynamicBodies;
        // A body that comes back starts at rest, as a newly made one would.
        Access::StoredVelocity(rb) = glm::vec3(0.0f);
        Access::StoredAngularVelocity(rb) = glm::vec3(0.0f);
        Access::PendingForce(rb) = glm::vec3(0.0f);
        Access::Entry(rb) = nullptr;
        Watch& w = *b->watch;
        w.body = nullptr;
        std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
        RequeueSubtree(rb.transform());
        ReleaseWatch(w);
    }

    void SettingsChanged(Collider& c) {
        if (ColliderEntry* e = Access::Entry(c)) {
            e->settingsChanged = true;
            e->watch->Enqueue();
        }
    }

    // --- sync ---

    void Sync() {
        while (!dirty.empty()) {
            processing.swap(dirty);
            for (Watch* w : processing) w->queued = false;
            for (Watch* w : processing) Process(*w);
            processing.clear();
        }
        // A level's colliders arrive one by one in track order; a rebuild balances what the
        // inserts could only keep from being lopsided.
        if (staticTree.insertsSinceRebuild() >= 32 && 4 * staticTree.insertsSinceRebuild() >= staticTree.leafCount())
            staticTree.Rebuild();
    }

    void Process(Watch& w) {
        (void)w.transform->localToWorldMatrix();  // clean, so that the next change is heard
        if (w.body) BodyMoved(*w.body);
        for (ColliderEntry* e : w.colliders) Update(*e);
    }

    void BodyMoved(BodyEntry& b) {
        const std::uint64_t version = b.rb->transform().worldVersion();
        if (version == b.version) return;  // its own write-back
        b.version = version;
        // Kinematic bodies keep the previous pose so Bullet sees their motion and pushes with it.
        if (dynamics && b.inWorld) dynamics->Place(b, !b.settings.isKinematic);
    }

    void Update(ColliderEntry& e) {
        Collider& c = *e.collider;
        const Transform& t = c.transform();
        BodyEntry* body = FindBody(t);
        bool reshape = e.fresh;
        bool triggerChanged = e.fresh;
        if (e.settingsChanged) {
            const ShapeSpec spec = Access::Shape(c);
            reshape = reshape || !(spec == e.spec);
            triggerChanged = triggerChanged || c.isTrigger() != e.isTrigger;
            e.spec = spec;
        }
        const glm::vec3 scale = t.lossyScale();
        reshape = reshape || scale != e.scale;
        const glm::vec3 center = c.center();
        const glm::vec3 position = t.TransformPoint(center);
        const glm::quat rotation = t.rotation();
        const bool bodyChanged = body != e.body;
        const Aabb before = e.bounds;

        if (dynamics) UpdateDynamics(e, body, reshape, triggerChanged || bodyChanged, center != e.center);

        if (bodyChanged) {
            if (e.body) std::erase(e.body->members, &e);
            if (body) body->members.push_back(&e);
            e.body = body;
        }
        e.isTrigger = c.isTrigger();
        e.center = center;
        e.scale = scale;
        e.rotation = rotation;
        e.shape = MakeWorldShape(e.spec, scale, position, rotation);
        e.bounds = e.shape.Bounds();
        e.fresh = false;
        e.settingsChanged = false;
        if (dynamics && e.solid) dynamics->MoveStatic(e);

        const bool wantBodyTree = body != nullptr;
        if (e.proxy != AabbTree::kNone && e.inBodyTree != wantBodyTree) {
            (e.inBodyTree ? bodyTree : staticTree).Remove(e.proxy);
            e.proxy = AabbTree::kNone;
        }
        AabbTree& tree = wantBodyTree ? bodyTree : staticTree;
        e.inBodyTree = wantBodyTree;
        if (e.proxy == AabbTree::kNone)
            e.proxy = tree.Insert(e.bounds.Grown(kFatMargin), &e);
        else
            MoveProxy(tree, e.proxy, e.bounds, before);

        if (!e.changed) {
            e.changed = true;
            changed.push_back(&e);
        }
    }

    // Keeps the leaf's fat box around the shape: nothing while it fits, a bigger box while the
    // shape sways in place, a new place in the tree (with room ahead) once it travels.
    static void MoveProxy(AabbTree& tree, int proxy, const Aabb& now, const Aabb& before) {
        const Aabb& fat = tree.FatBox(proxy);
        if (fat.Contains(now)) return;
        const glm::vec3 size = now.max - now.min;
        const float slack = std::max(kMinSlack, 0.5f * std::max({size.x, size.y, size.z}));
        const Aabb grown = fat.Union(now.Grown(kFatMargin));
        const glm::vec3 span = grown.max - grown.min;
        if (glm::all(glm::lessThanEqual(span, size + glm::vec3(2.0f * slack)))) {
            tree.Enlarge(proxy, grown);
            return;
        }
        Aabb box = now.Grown(kFatMargin);
        const glm::vec3 travel = 0.5f * ((now.min + now.max) - (before.min + before.max));
        if (glm::length(travel) < slack) box = box.Union(Shifted(box, 2.0f * travel));
        tree.Replace(proxy, box);
    }

    // The simulation's copies of a collider follow its new settings and body: a static solid
    // leaves Bullet's world (it comes back when a dynamic body comes near), a body's compound is
    // rebuilt when one of its solids changed or moved within it.
    void UpdateDynamics(ColliderEntry& e, BodyEntry* body, bool reshape, bool roleChanged, bool centerMoved) {
        const bool changedShape = reshape || roleChanged || centerMoved;
        if (e.solid && (reshape || roleChanged)) dynamics->RemoveStatic(e);
        if (reshape) dynamics->Retire(std::move(e.btShape));
        if (e.body && !e.isTrigger && changedShape) e.body->rebuild = true;
        if (!body || e.collider->isTrigger()) return;
        if (changedShape) {
            body->rebuild = true;
        } else if (body->inWorld && !body->rebuild && &e.collider->transform() != &body->rb->transform()) {
            glm::vec3 p;
            glm::quat q;
            PoseInBody(e.collider->transform(), body->rb->transform(), e.center, p, q);
            body->rebuild = p != e.localPosition || q != e.localRotation;
        }
    }

    // --- bodies ---

    static BodySettings SettingsOf(const Rigidbody& rb) {
        return {rb.isKinematic, std::max(rb.mass, 0.0001f), rb.drag, rb.angularDrag, rb.useGravity, rb.constraints};
    }

    void SyncBodySettings() {
        for (auto& b : bodies) {
            const BodySettings now = SettingsOf(*b->rb);
            if (now == b->settings) continue;
            if (now.isKinematic != b->settings.isKinematic) dynamicBodies += now.isKinematic ? -1 : 1;
            const bool rebuild = now.isKinematic != b->settings.isKinematic || now.mass != b->settings.mass;
            b->settings = now;
            if (rebuild) b->rebuild = true;
            // A body in the simulation takes its new role now, even if nothing is left to step.
            if (dynamics && b->inWorld) {
                if (rebuild)
                    dynamics->Ensure(*b);
                else
                    dynamics->ApplySettings(*b);
            }
        }
    }

    // Dynamic bodies are simulated with the solids near them: static colliders and kinematic
    // bodies join Bullet's world when a dynamic body first comes within reach.
    void StepDynamics(float dt) {
        if (!dynamics) dynamics = std::make_unique<Dynamics>(self.gravity_);
        for (auto& b : bodies) {
            if (b->settings.isKinematic) continue;
            dynamics->Ensure(*b);
            if (!b->hasSolids) continue;
            Aabb region{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
            for (const ColliderEntry* c : b->members)
                if (!c->isTrigger) region = region.Union(c->bounds);
            const float reach = kDynamicsReach + glm::length(b->rb->velocity()) * dt;
            region = region.Grown(reach);
            staticTree.Query(region, [&](void* user) {
                auto* e = static_cast<ColliderEntry*>(user);
                if (!e->isTrigger) dynamics->AddStatic(*e);
                return true;
            });
            bodyTree.Query(region, [&](void* user) {
                auto* e = static_cast<ColliderEntry*>(user);
                if (!e->isTrigger && e->body && e->body->settings.isKinematic) dynamics->Ensure(*e->body);
                return true;
            });
        }
        dynamics->Step(dt, bodies);
    }

    // --- triggers ---

    void UpdateTriggers() {
        if (changed.empty()) return;
        ++pass;
        enters.clear();
        exits.clear();
        for (ColliderEntry* e : changed) {
            e->passStamp = pass;
            EvaluatePairs(*e);
        }
        for (ColliderEntry* e : changed) e->changed = false;
        changed.clear();
        if (exits.empty() && enters.empty()) return;
        // The new state is in place before any hook runs, so that hooks which throw, disable or
        // destroy colliders leave it consistent. Exits first, then enters, each in id order.
        std::sort(exits.begin(), exits.end(), PairLess);
        std::sort(enters.begin(), enters.end(), PairLess);
        const std::vector<TriggerPair> leaving = std::move(exits);
        const std::vector<TriggerPair> entering = std::move(enters);
        for (const TriggerPair& p : leaving) Deliver(p, false);
        for (const TriggerPair& p : entering) Deliver(p, true);
        exits = std::move(leaving);
        enters = std::move(entering);
    }

    // The pairs of one changed collider. A partner already looked at in this pass has settled
    // the pair from its side.
    void EvaluatePairs(ColliderEntry& e) {
        found.clear();
        auto consider = [&](void* user) {
            auto* y = static_cast<ColliderEntry*>(user);
            if (y->passStamp == pass || !Qualifies(e, *y) || !e.bounds.Overlaps(y->bounds)) return true;
            if (Overlap(e.shape, y->shape)) found.push_back(y);
            return true;
        };
        if (e.body) staticTree.Query(e.bounds, consider);
        bodyTree.Query(e.bounds, consider);

        for (std::size_t k = 0; k < e.touching.size();) {
            ColliderEntry* y = e.touching[k];
            if (y->passStamp == pass || Contains(found, y)) {
                ++k;
                continue;
            }
            exits.push_back(MakePair(e, *y));
            e.touching[k] = e.touching.back();
            e.touching.pop_back();
            Unlink(y->touching, &e);
            --pairCount;
        }
        for (ColliderEntry* y : found) {
            if (Contains(e.touching, y)) continue;
            enters.push_back(MakePair(e, *y));
            e.touching.push_back(y);
            y->touching.push_back(&e);
            ++pairCount;
        }
    }

    static ColliderEntry* Registered(const Ref<Collider>& c, std::uint64_t serial) {
        Collider* collider = c.get();
        ColliderEntry* e = collider ? Access::Entry(*collider) : nullptr;
        return e && e->serial == serial ? e : nullptr;
    }

    static bool StillValid(const TriggerPair& p, bool enter) {
        const ColliderEntry* a = Registered(p.colliderA, p.serialA);
        const ColliderEntry* b = Registered(p.colliderB, p.serialB);
        if (!a || !b) return false;
        return !enter || Contains(a->touching, b);
    }

    // Hooks go to the collider's object, then to the body's object when the collider sits below it.
    void Deliver(const TriggerPair& p, bool enter) {
        for (int side = 0; side < 2; ++side) {
            if (!StillValid(p, enter)) return;
            const Ref<Collider>& selfRef = side == 0 ? p.colliderA : p.colliderB;
            const Ref<Collider>& otherRef = side == 0 ? p.colliderB : p.colliderA;
            Collider& own = *selfRef.get();
            const ColliderEntry* entry = Access::Entry(own);
            Ref<GameObject> objects[2] = {Ref<GameObject>(&own.gameObject()), {}};
            if (entry->body && &entry->body->rb->gameObject() != &own.gameObject())
                objects[1] = Ref<GameObject>(&entry->body->rb->gameObject());
            for (const Ref<GameObject>& receiver : objects) {
                GameObject* object = receiver.get();
                if (!object) continue;
                receivers.clear();
                for (const auto& c : object->components()) receivers.emplace_back(c.get());
                const std::vector<Ref<Component>> components = std::move(receivers);
                receivers.clear();
                for (const Ref<Component>& ref : components) {
                    if (!StillValid(p, enter)) return;
                    Component* component = ref.get();
                    if (!component || !component->isActiveAndEnabled()) continue;
                    CallHook(*component, *otherRef.get(), enter);
                }
                receivers = std::move(components);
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

    static bool Accepts(const ColliderEntry& e, unsigned layerMask, bool hitTriggers) {
        if (e.isTrigger && !hitTriggers) return false;
        return (layerMask >> e.collider->gameObject().layer()) & 1u;
    }
};

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(World& world) : WorldModule(world), impl_(std::make_unique<Impl>(*this)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    if (impl_->dynamics) impl_->dynamics->SetGravity(g);
}

void PhysicsWorld::FixedStep(float dt) {
    if (!(dt > 0.0f)) return;
    Impl& im = *impl_;
    im.Sync();
    im.SyncBodySettings();
    if (im.dynamicBodies > 0) {
        im.StepDynamics(dt);
        im.Sync();  // colliders of bodies follow them before overlaps are found
    }
    im.UpdateTriggers();
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, unsigned layerMask,
                           RaycastHit& hit, bool hitTriggers) {
    const float length = glm::length(direction);
    const bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
    if (!(length > 1e-8f) || !(maxDistance > 0.0f) || !std::isfinite(length) || !finiteOrigin) return false;
    Impl& im = *impl_;
    im.Sync();
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const glm::vec3 dir = direction / length;
    const ColliderEntry* best = nullptr;
    float bestT = reach;
    glm::vec3 bestNormal(0.0f);
    auto visit = [&](void* user, float maxT) {
        const auto* e = static_cast<const ColliderEntry*>(user);
        if (!Impl::Accepts(*e, layerMask, hitTriggers)) return maxT;
        float t;
        glm::vec3 normal;
        if (!RayHit(e->shape, origin, dir, bestT, t, normal)) return maxT;
        // Equal distances (a ray down a seam between two pieces) go to the older collider.
        if (!best || t < bestT || (t == bestT && e->id < best->id)) {
            best = e;
            bestT = t;
            bestNormal = normal;
        }
        return bestT;
    };
    im.staticTree.Ray(origin, dir, reach, visit);
    im.bodyTree.Ray(origin, dir, bestT, visit);
    if (!best) return false;
    hit.point = origin + dir * bestT;
    hit.normal = glm::length(bestNormal) > 0.0f ? glm::normalize(bestNormal) : -dir;
    hit.distance = bestT;
    hit.collider = best->collider;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                                   bool hitTriggers) {
    std::vector<Collider*> out;
    const bool finite = std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z);
    if (!(radius >= 0.0f) || !std::isfinite(radius) || !finite) return out;
    Impl& im = *impl_;
    im.Sync();
    WorldShape probe;
    probe.kind = WorldShape::Kind::Sphere;
    probe.center = center;
    probe.radius = std::max(radius, kMinExtent);
    const Aabb box = probe.Bounds();
    std::vector<const ColliderEntry*> hits;
    auto visit = [&](void* user) {
        const auto* e = static_cast<const ColliderEntry*>(user);
        if (Impl::Accepts(*e, layerMask, hitTriggers) && box.Overlaps(e->bounds) && Overlap(probe, e->shape))
            hits.push_back(e);
        return true;
    };
    im.staticTree.Query(box, visit);
    im.bodyTree.Query(box, visit);
    std::sort(hits.begin(), hits.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (const ColliderEntry* e : hits) out.push_back(e->collider);
    return out;
}

std::size_t PhysicsWorld::triggerPairCount() const { return impl_->pairCount; }

int PhysicsWorld::staticTreeHeight() {
    impl_->Sync();
    return impl_->staticTree.height();
}

void PhysicsWorld::Add(Collider& c) { impl_->Add(c); }
void PhysicsWorld::Remove(Collider& c) { impl_->Remove(c); }
void PhysicsWorld::Add(Rigidbody& rb) { impl_->Add(rb); }
void PhysicsWorld::Remove(Rigidbody& rb) { impl_->Remove(rb); }
void PhysicsWorld::SettingsChanged(Collider& c) { impl_->SettingsChanged(c); }

namespace {
bool Simulated(const BodyEntry* b) { return b && b->inWorld && !b->settings.isKinematic; }
glm::vec3 ToGlmVelocity(const BodyEntry* b, bool angular) {
    const btVector3& v = angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}
}  // namespace

glm::vec3 PhysicsWorld::LinearVelocity(const Rigidbody& rb) const {
    const BodyEntry* b = Access::Entry(rb);
    return Simulated(b) ? ToGlmVelocity(b, false) : Access::StoredVelocity(rb);
}

glm::vec3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
    const BodyEntry* b = Access::Entry(rb);
    return Simulated(b) ? ToGlmVelocity(b, true) : Access::StoredAngularVelocity(rb);
}

void PhysicsWorld::SetLinearVelocity(Rigidbody& rb, const glm::vec3& v) {
    if (BodyEntry* b = Access::Entry(rb); Simulated(b)) {
        b->body->setLinearVelocity(btVector3(v.x, v.y, v.z));
        impl_->dynamics->Wake(*b);
    }
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, const glm::vec3& w) {
    if (BodyEntry* b = Access::Entry(rb); Simulated(b)) {
        b->body->setAngularVelocity(btVector3(w.x, w.y, w.z));
        impl_->dynamics->Wake(*b);
    }
}

void PhysicsWorld::ApplyForce(Rigidbody& rb, const glm::vec3& force) {
    if (BodyEntry* b = Access::Entry(rb); Simulated(b)) {
        b->body->applyCentralForce(btVector3(force.x, force.y, force.z));
        impl_->dynamics->Wake(*b);
    } else {
        Access::PendingForce(rb) += force;
    }
}

}  // namespace engine
