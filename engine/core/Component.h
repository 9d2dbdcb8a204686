// Base class of everything attached to a GameObject. The world calls the hooks below in the frame
// order of World::Step; a component only overrides the ones it needs.
//
// Lifecycle: Awake and then OnEnable run when the object is first active (at once for objects
// made in code, after the whole tree is built for objects loaded or instantiated from data).
// Start runs once, before the first Update. OnDisable runs on deactivation, disabling and
// destruction; OnDestroy runs when a component that was awake is deleted.
#pragma once

#include <cstddef>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    /// A disabled component keeps its state but gets no Start, Update or other per-frame calls.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not being torn down.
    bool isActiveAndEnabled() const;

    /// Starts a routine owned by this component. It runs until its first wait at once, and ends
    /// when it returns, when stopped, or when this object is deactivated or destroyed. A routine
    /// cannot start on an inactive object: it is dropped with a warning and an empty id returned.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Hooks, all optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet
    bool destroying_ = false;
    std::size_t worldIndex_ = 0;
};

}  // namespace engine
