// The world's object bookkeeping, lifecycle hook dispatch and the frame.
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Shared by all worlds in the process; the constructor, MakeCurrent and the destructor change it.
World* g_current = nullptr;

// Runs one hook of one component; an exception is reported with the object's path and the game
// carries on, as it would after a script error.
template <class Fn>
void Guarded(const Component& c, const char* hook, Fn&& fn) {
    // Since the hook's exceptions end here, the plain statements after a call, such as resetting
    // currentComponent_ or lowering iterationDepth_, still run, and the remaining components get
    // their turn.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(Concat(hook, " of '", c.gameObject().transform().path(), "' threw: ", e.what()));
    } catch (...) {
        Log::Error(Concat(hook, " of '", c.gameObject().transform().path(), "' threw an unknown exception"));
    }
}

// Lists a parent before its children. DestroyNow depends on this order when it walks the list
// backwards to delete leaves first.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

// The earlier current world is saved before it is replaced, and this world is current before the
// scene manager is made, so a lookup from there finds this one.
World::World() : previousCurrent_(g_current) {
    g_current = this;
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    // Hooks and destructors that use the static accessors must reach this world during teardown,
    // even if another was current.
    MakeCurrent();
    routines_.StopAll();
    // Tear down every object with its hooks while the modules still exist.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* o = objects_[i].get(); o && !o->transform().parent() && !o->destroying_) DestroyNow(*o);
    // Takes whatever the root loop left behind. The component lists hold raw pointers, so they are
    // emptied right after.
    objects_.clear();
    components_ = {};
    for (ComponentList& pass : passes_) pass = {};
    routines_.StopAll();
    // Last made goes first; a module's destructor may still look up the ones made before it.
    while (!modules_.empty()) {
        // The module leaves all three containers before it is destroyed, so a lookup from its own
        // destructor cannot return a half-destroyed object.
        std::unique_ptr<WorldModule> last = std::move(modules_.back());
        modules_.pop_back();
        std::erase_if(frameOrder_, [&](const SlottedModule& m) { return m.module == last.get(); });
        std::erase_if(moduleIndex_, [&](const auto& entry) { return entry.second == last.get(); });
        last.reset();
    }
    scenes_.reset();
    g_current = previousCurrent_ == this ? nullptr : previousCurrent_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no world is current: make an engine::World first");
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

void World::MakeCurrent() { g_current = this; }

// --- objects ---

GameObject* World::CreateObject(std::string name, Scene* scene) {
    if (!scene) scene = &scenes_->activeScene();
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), scene));
    GameObject* raw = object.get();
    // Must come before the push_back: Register stores objects_.size() as the index of the slot
    // that is about to be filled.
    Register(*raw);
    objects_.push_back(std::move(object));
    return raw;
}

void World::Register(GameObject& object) {
    registry_.Register(object);
    object.worldIndex_ = objects_.size();
}

void World::Register(Component& component) {
    registry_.Register(component);
    component.worldIndex_ = components_.slots.size();
    components_.slots.push_back(&component);
    // Bit n of frameHooks_ stands for pass n. A value of 6 (binary 110) puts the component in the
    // Update and LateUpdate lists and leaves it out of FixedUpdate, so passes skip components
    // without the hook.
    for (int pass = 0; pass < kPassCount; ++pass) {
        if (!(component.frameHooks_ & (1u << pass))) continue;
        component.passSlots_[pass] = passes_[pass].slots.size();
        passes_[pass].slots.push_back(&component);
    }
}

// Nulls the slots instead of erasing them, so a running pass keeps its positions and other
// components keep valid indices. The pointer comparison makes a second call harmless, which
// DestroyNow relies on when it unregisters the same component twice.
void World::Unregister(Component& c) {
    auto clear = [&c](ComponentList& list, std::size_t slot) {
        if (slot < list.slots.size() && list.slots[slot] == &c) {
            list.slots[slot] = nullptr;
            ++list.dead;
        }
    };
    clear(components_, c.worldIndex_);
    for (int pass = 0; pass < kPassCount; ++pass)
        if (c.frameHooks_ & (1u << pass)) clear(passes_[pass], c.passSlots_[pass]);
    needsCompaction_ = true;
}

std::vector<GameObject*> World::objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& slot : objects_)
        if (slot && !slot->destroying_) out.push_back(slot.get());
    return out;
}

std::size_t World::objectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o && !o->destroying_; }));
}

// --- lifecycle ---

void World::AwakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before the hook, so activation triggered from inside Awake does not run it again.
    c.awoken_ = true;
    currentComponent_ = &c;
    Guarded(c, "Awake", [&] { c.Awake(); });
    currentComponent_ = nullptr;
}

void World::EnableComponent(Component& c) {
    if (c.enabledCalled_ || c.destroying_) return;
    c.enabledCalled_ = true;
    // Queued on each enable until Start has run. A component enabled twice before that is listed
    // twice, and RunStarts drops the extra entry through started_.
    if (!c.started_) pendingStart_.push_back(c.handle());
    currentComponent_ = &c;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    currentComponent_ = nullptr;
}

void World::DisableComponent(Component& c) {
    // OnDisable pairs with an earlier OnEnable; a component that was never enabled gets neither.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    currentComponent_ = &c;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    currentComponent_ = nullptr;
}

void World::Activate(GameObject& object) {
    // Hooks can add or remove components, which would upset a loop over the object's own list. The
    // refs give null for components that have gone.
    std::vector<Ref<Component>> snapshot;
    for (const auto& c : object.components_) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.get();
        if (!c || c->destroying_) continue;
        // While a tree is being built only the handle is kept; EndConstruction runs Awake and
        // OnEnable later.
        if (constructionDepth_ > 0) {
            pendingAwake_.push_back(c->handle());
            continue;
        }
        // Each hook may change the object's state; check again before the next one.
        if (!object.activeInHierarchy_) return;
        AwakeComponent(*c);
        if (c->enabled_ && object.activeInHierarchy_ && ObjectRegistry::Resolve(ref.handle())) EnableComponent(*c);
    }
}

void World::Deactivate(GameObject& object) {
    std::vector<Ref<Component>> snapshot;
    for (const auto& c : object.components_) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        if (Component* c = ref.get()) {
            // Routines stop before OnDisable, and also for components that were not enabled.
            routines_.StopOwnedBy(*c);
            DisableComponent(*c);
        }
    }
}

void World::EndConstruction() {
    // Only the call that brings the depth from 1 to 0 goes on. With two nested blocks, the inner
    // end lowers 2 to 1 and returns. A call without an open block does nothing.
    if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
    // Moved out first, because an Awake may open its own construction block, which then fills and
    // drains a fresh list.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (Handle h : pending) {
        auto* c = static_cast<Component*>(ObjectRegistry::Resolve(h));
        if (!c || c->destroying_ || !c->owner_->activeInHierarchy_) continue;
        AwakeComponent(*c);
        // The handle is resolved again before c is touched, since Awake may have destroyed the
        // component.
        if (ObjectRegistry::Resolve(h) && c->enabled_ && c->owner_->activeInHierarchy_) EnableComponent(*c);
    }
}

void World::RunStarts() {
    // Starts may make objects whose Start belongs to this frame too; bounded against runaway chains.
    for (int pass = 0; pass < 64 && !pendingStart_.empty(); ++pass) {
        // Each round takes the current batch, and Starts queued meanwhile form the next one. After
        // 64 rounds the rest stays queued for the next frame.
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (Handle h : pending) {
            auto* c = static_cast<Component*>(ObjectRegistry::Resolve(h));
            // A component that is inactive now is dropped from the queue, not lost: enabling it
            // again queues it anew because started_ is still false.
            if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            currentComponent_ = c;
            Guarded(*c, "Start", [&] { c->Start(); });
            currentComponent_ = nullptr;
        }
    }
}

template <class Hook>
void World::ForEachActiveComponent(ComponentList& list, Hook hook) {
    // Holds off Compact, which would shift slots under this loop.
    ++iterationDepth_;
    const std::size_t count = list.slots.size();  // components added during the pass wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index each time, as a hook may add components and make the vector reallocate, or
        // destroy one and leave null here.
        Component* c = list.slots[i];
        if (!c || !c->started_ || !c->enabled_ || c->destroying_ || !c->owner_->activeInHierarchy_) continue;
        currentComponent_ = c;
        hook(*c);
    }
    currentComponent_ = nullptr;
    --iterationDepth_;
}

// --- destruction ---

void World::Destroy(GameObject& object) {
    // Only queues the object; the hooks run in FlushDestroys at the end of the frame. The flag
    // keeps a second call from queueing it again.
    if (object.pendingDestroy_ || object.destroying_) return;
    object.pendingDestroy_ = true;
    pendingDestroy_.push_back(object.handle());
}

void World::Destroy(Component& component) {
    if (component.destroying_) return;
    // May be queued twice. The second handle no longer resolves when its turn comes, so it has no
    // effect.
    pendingDestroy_.push_back(component.handle());
}

void World::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void World::DestroyImmediate(Component& component) { DestroyNow(component); }

void World::DestroyNow(GameObject& root) {
    if (root.destroying_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Any hook below may delete objects of this subtree, so each one is looked up through its ref
    // before use.
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());

    // Disable while the tree is intact, then destroy, then delete leaves first.
    for (auto& ref : refs)
        if (GameObject* o = ref.get(); o && !o->destroying_) {
            // Set before Deactivate, so a DestroyImmediate on the same object from OnDisable
            // returns at once, and objects() no longer lists it.
            o->destroying_ = true;
            o->pendingDestroy_ = true;
            if (o->activeInHierarchy_) Deactivate(*o);
            o->activeInHierarchy_ = false;
        }
    for (auto& ref : refs) {
        GameObject* o = ref.get();
        if (!o) continue;
        std::vector<Ref<Component>> comps;
        for (const auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& cref : comps)
            if (Component* c = cref.get()) {
                c->destroying_ = true;
                routines_.StopOwnedBy(*c);
                // A component that never woke gets no OnDestroy, for example one on an object that
                // was never active.
                if (c->awoken_) {
                    currentComponent_ = c;
                    Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
                    currentComponent_ = nullptr;
                }
                Unregister(*c);
            }
        routines_.StopOwnedBy(*o);
    }
    // Only the root hangs on a transform that lives on; without this the surviving parent would
    // keep a pointer to a deleted child.
    if (GameObject* r = refs.front().get()) r->transform().DetachFromParent();
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* o = it->get();
        if (!o) continue;
        // OnDestroy may have added components; drop them from the frame list as well.
        for (const auto& c : o->components_) Unregister(*c);
        if (o->worldIndex_ < objects_.size() && objects_[o->worldIndex_].get() == o) {
            // Deletes the object but keeps the null slot, so the worldIndex_ of the others stays
            // right until Compact.
            objects_[o->worldIndex_].reset();
            ++deadObjects_;
        }
    }
    needsCompaction_ = true;
}

void World::DestroyNow(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    routines_.StopOwnedBy(c);
    DisableComponent(c);
    if (c.awoken_) {
        currentComponent_ = &c;
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        currentComponent_ = nullptr;
    }
    // Has to come before the erase, which deletes the component: Unregister reads its slot
    // numbers, and c must not be touched afterwards.
    Unregister(c);
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
    needsCompaction_ = true;
}

void World::FlushDestroys() {
    // Destroy hooks may queue more destroys; they are handled in the same flush.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        // Objects that died since they were queued resolve to null; both casts then give null and
        // the entry is skipped.
        Object* target = ObjectRegistry::Resolve(pendingDestroy_[i]);
        if (auto* o = dynamic_cast<GameObject*>(target))
            DestroyNow(*o);
        else if (auto* c = dynamic_cast<Component*>(target))
            DestroyNow(*c);
    }
    pendingDestroy_.clear();
}

// A list is squeezed once half of it is empty slots, so a frame that destroys a few objects
// does not pay for every object that lives on.
void World::Compact() {
    if (!needsCompaction_ || iterationDepth_ > 0) return;
    // With 10 slots, 4 dead ones are left alone (8 < 10) and 5 trigger the squeeze. Each costly
    // pass thus removes at least half of the list.
    auto worthIt = [](std::size_t dead, std::size_t size) { return dead > 0 && 2 * dead >= size; };
    if (worthIt(deadObjects_, objects_.size())) {
        std::erase_if(objects_, [](const auto& o) { return !o; });
        // Erasing keeps the creation order but shifts positions, so every stored index is
        // rewritten. DestroyNow and Unregister find their slots through these.
        for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
        deadObjects_ = 0;
    }
    if (worthIt(components_.dead, components_.slots.size())) {
        std::erase(components_.slots, nullptr);
        for (std::size_t i = 0; i < components_.slots.size(); ++i) components_.slots[i]->worldIndex_ = i;
        components_.dead = 0;
    }
    for (int pass = 0; pass < kPassCount; ++pass) {
        ComponentList& list = passes_[pass];
        if (!worthIt(list.dead, list.slots.size())) continue;
        std::erase(list.slots, nullptr);
        for (std::size_t i = 0; i < list.slots.size(); ++i) list.slots[i]->passSlots_[pass] = i;
        list.dead = 0;
    }
    // Lists below the threshold still hold dead slots, so the flag stays set and the next frame
    // checks again.
    needsCompaction_ = deadObjects_ > 0 || components_.dead > 0 || passes_[0].dead > 0 || passes_[1].dead > 0 ||
                       passes_[2].dead > 0;
}

// --- modules ---

void World::AddModule(std::unique_ptr<WorldModule> module, ModuleSlot slot) {
    // upper_bound finds the place after all modules of the same slot, so equal slots keep their
    // creation order.
    auto at = std::upper_bound(frameOrder_.begin(), frameOrder_.end(), slot,
                               [](ModuleSlot s, const SlottedModule& m) { return s < m.slot; });
    frameOrder_.insert(at, SlottedModule{slot, module.get()});
    modules_.push_back(std::move(module));
}

std::vector<WorldModule*> World::modulesInFrameOrder() const {
    std::vector<WorldModule*> out;
    out.reserve(frameOrder_.size());
    for (const SlottedModule& m : frameOrder_) out.push_back(m.module);
    return out;
}

template <class Hook>
void World::ForEachModule(Hook hook) {
    // A module made by another's hook joins from the next phase on.
    const auto order = modulesInFrameOrder();
    for (WorldModule* m : order) hook(*m);
}

// --- the frame ---

void World::Step(float realDeltaSeconds) {
    MakeCurrent();
    TimeState& t = time_;
    // A negative delta counts as 0, so the clocks never run backwards from it.
    const float real = std::max(realDeltaSeconds, 0.0f);
    // The cap comes before the scale. A 0.5 s frame gives an unscaled 1/3 s, and at timeScale 2 a
    // deltaTime of 2/3 s, while realtime still grows by the full 0.5 s.
    t.unscaledDeltaTime = std::min(real, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    // A moving average with 80% of the old value; the first frame has none and seeds it with its
    // own delta.
    t.smoothDeltaTime = t.frameCount == 0 ? t.deltaTime : t.smoothDeltaTime * 0.8f + t.deltaTime * 0.2f;
    t.time += t.deltaTime;
    t.realtime += real;
    ++t.frameCount;

    // 1. Input events and work posted from other threads.
    ForEachModule([](WorldModule& m) { m.FrameBegin(); });

    // 2. Start for components that have not started.
    RunStarts();

    // 3. Fixed steps for the accumulated time: FixedUpdate, then the physics step and triggers.
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    // With 0.05 s saved up and steps of 0.02 s, two steps run and 0.01 s carries over to the next
    // frame. The 1e-9 lets a step run when rounding left the sum a hair short. At timeScale 0
    // nothing is added, so fixed steps stop while Update goes on.
    while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++steps;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        ForEachActiveComponent(passes_[kFixedUpdatePass],
                               [](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        ForEachModule([&](WorldModule& m) { m.FixedStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
    }
    // A frame that needed more steps than allowed drops the backlog instead of spiralling.
    if (fixedAccumulator_ >= t.fixedDeltaTime) fixedAccumulator_ = 0.0;

    // 4. Update.
    ForEachActiveComponent(passes_[kUpdatePass], [](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });

    // 5. Routines whose waits ended.
    routines_.ResumeWaiting();

    // 6. Tweens.
    ForEachModule([&](WorldModule& m) { m.AdvanceTweens(t.deltaTime, t.unscaledDeltaTime); });

    // 7. LateUpdate.
    ForEachActiveComponent(passes_[kLateUpdatePass],
                           [](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });

    // 8. Render.
    ForEachModule([](WorldModule& m) { m.Render(); });

    // 9. End of frame: routines, deferred destroys, then scene loads (whose old objects go at once).
    routines_.ResumeEndOfFrame();
    // Runs before the loads, so objects destroyed this frame are gone when a new scene's objects
    // wake. The second flush takes the destroys queued while loading.
    FlushDestroys();
    scenes_->ProcessLoads();
    FlushDestroys();
    ForEachModule([](WorldModule& m) { m.FrameEnd(); });
    // Comes last, when the passes of this frame are over and no loop holds slot positions.
    Compact();
}

void World::SendApplicationPause(bool paused) {
    // Uses the same filter as the frame passes, so disabled, inactive or not yet started
    // components are not told.
    ForEachActiveComponent(components_, [paused](Component& c) {
        Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

void World::ReportFatal(std::string message) {
    Log::Error(message);
    // Each message is logged, but only the first is kept, since later failures often follow from
    // it.
    if (!fatalError_) fatalError_ = std::move(message);
}

}  // namespace engine
