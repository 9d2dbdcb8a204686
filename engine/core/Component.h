// Base class of everything attached to a GameObject. The world calls the hooks below in the frame
// order of World::Step; a component only overrides the ones it needs.
//
// Lifecycle: Awake and then OnEnable run when the object is first active (at once for objects
// made in code, after the whole tree is built for objects loaded or instantiated from data).
// Start runs once, before the first Update. OnDisable runs on deactivation, disabling and
// destruction; OnDestroy runs when a component that was awake is deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

/// The per-frame hooks a component type defines, as bits; the world's passes visit only the
/// components that define theirs.
enum FrameHook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllFrameHooks = 7,
};

class Component : public Object {
public:
    ~Component() override = default;

    /// Makes a component of type T that tells the world which frame hooks T defines. Components
    /// made any other way are visited by every pass.
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args);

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
    /// After a field of this component was written by name at run time (automation scripts): a
    /// component that hands its settings elsewhere passes them on here.
    virtual void OnValidate() {}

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
    std::uint8_t frameHooks_ = kAllFrameHooks;
    std::size_t worldIndex_ = 0;   // slot in the world's list of all components
    std::size_t passSlots_[3] = {};  // slots in the FixedUpdate, Update and LateUpdate passes
};

namespace component_detail {
// A hook counts as defined when T or a base below Component declares it; one the world cannot
// name (declared private or protected) counts as defined too.
template <class Member>
constexpr bool Declared = !std::is_same_v<Member, void (Component::*)()>;

template <class T>
constexpr std::uint8_t FrameHooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!requires { &T::FixedUpdate; }) hooks |= kFixedUpdateHook;
    else if constexpr (Declared<decltype(&T::FixedUpdate)>) hooks |= kFixedUpdateHook;
    if constexpr (!requires { &T::Update; }) hooks |= kUpdateHook;
    else if constexpr (Declared<decltype(&T::Update)>) hooks |= kUpdateHook;
    if constexpr (!requires { &T::LateUpdate; }) hooks |= kLateUpdateHook;
    else if constexpr (Declared<decltype(&T::LateUpdate)>) hooks |= kLateUpdateHook;
    return hooks;
}
}  // namespace component_detail

template <class T, class... Args>
std::unique_ptr<T> Component::Make(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*made).frameHooks_ = component_detail::FrameHooksOf<T>();
    return made;
}

}  // namespace engine
