// The world: every object, the clock, routines, scenes, the random generator and the modules of
// one running game. World::Step runs one frame, and is the one place where the frame order lives.
//
// One world is current at a time (the last one made, or the one MakeCurrent was called on); the
// static accessors of Time, Random, GameObject::Create and the modules read it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WorldModule.h"

namespace engine {

class Component;
class GameObject;
class Scene;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();
    void MakeCurrent();

    /// Names this world in every handle of its objects; no two live worlds share one.
    std::uint32_t id() const { return registry_.worldId(); }
    const ObjectRegistry& registry() const { return registry_; }
    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    RandomGenerator& random() { return random_; }
    SceneManager& scenes() { return *scenes_; }
    LayerTable& layers() { return layers_; }

    /// The module of type T, made with T(World&) on first use. Modules run their frame hooks in
    /// the order of their slots (T::kSlot), not in the order they were made.
    template <class T>
    T& Module() {
        auto it = moduleIndex_.find(typeid(T));
        if (it != moduleIndex_.end()) return static_cast<T&>(*it->second);
        auto module = std::make_unique<T>(*this);
        T& ref = *module;
        moduleIndex_.emplace(typeid(T), &ref);
        AddModule(std::move(module), T::kSlot);
        return ref;
    }
    /// The module of type T if it was made, else nullptr.
    template <class T>
    T* FindModule() const {
        auto it = moduleIndex_.find(typeid(T));
        return it == moduleIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// The modules in the order their frame hooks run.
    std::vector<WorldModule*> modulesInFrameOrder() const;

    /// This world's value of the static at `key` (see WorldLocal), made from `initial` on first use.
    template <class T>
    T& Local(const void* key, const T& initial) {
        auto it = locals_.find(key);
        if (it == locals_.end()) it = locals_.emplace(key, std::make_unique<LocalSlot<T>>(initial)).first;
        return static_cast<LocalSlot<T>&>(*it->second).value;
    }

    /// Makes an object in `scene` (the active scene when null).
    GameObject* CreateObject(std::string name, Scene* scene = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    /// Live objects in creation order (pending destroys included). Valid until the next destroy.
    std::vector<GameObject*> objects() const;
    std::size_t objectCount() const;

    /// While construction is open, objects and components made are not awoken; closing the
    /// outermost one awakes them in creation order. Loaders and instantiation use this so that
    /// Awake sees a fully built tree with its fields set.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();

    /// Runs one frame of `realDeltaSeconds` (see the frame order in World.cpp).
    void Step(float realDeltaSeconds);
    /// Calls OnApplicationPause on every live component.
    void SendApplicationPause(bool paused);

    /// A fatal problem (a scene that cannot load): the program reports it and exits non-zero.
    void ReportFatal(std::string message);
    const std::optional<std::string>& fatalError() const { return fatalError_; }
    /// Asks the main loop to stop after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// The component whose hook the frame is running right now, for diagnostics.
    const Component* currentComponent() const { return currentComponent_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    void Register(GameObject& object);
    void Register(Component& component);
    void Activate(GameObject& object);      // Awake/OnEnable for a newly active object
    void Deactivate(GameObject& object);    // OnDisable and routine stops
    void AwakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void FlushDestroys();
    void Compact();
    void RunStarts();
    void Unregister(Component& c);

    // Components in creation order; destroyed ones leave null slots until compaction.
    struct ComponentList {
        std::vector<Component*> slots;
        std::size_t dead = 0;
    };
    enum Pass { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kPassCount };
    template <class Hook>
    void ForEachActiveComponent(ComponentList& list, Hook hook);
    void AddModule(std::unique_ptr<WorldModule> module, ModuleSlot slot);
    template <class Hook>
    void ForEachModule(Hook hook);

    ObjectRegistry registry_;  // first made, last gone: every object unregisters from it
    TimeState time_;
    RoutineScheduler routines_;
    RandomGenerator random_;
    std::unique_ptr<SceneManager> scenes_;
    LayerTable layers_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null slots until compaction
    std::size_t deadObjects_ = 0;
    ComponentList components_;           // every component
    ComponentList passes_[kPassCount];   // those that define the pass's hook
    std::vector<Handle> pendingDestroy_;
    std::vector<Handle> pendingAwake_;                  // objects built during construction
    std::vector<Handle> pendingStart_;
    double fixedAccumulator_ = 0.0;
    int constructionDepth_ = 0;
    int iterationDepth_ = 0;
    bool needsCompaction_ = false;
    const Component* currentComponent_ = nullptr;

    std::vector<std::unique_ptr<WorldModule>> modules_;  // creation order: torn down in reverse
    struct SlottedModule {
        ModuleSlot slot;
        WorldModule* module;
    };
    std::vector<SlottedModule> frameOrder_;               // by slot, then creation
    std::unordered_map<std::type_index, WorldModule*> moduleIndex_;

    struct LocalBase {
        virtual ~LocalBase() = default;
    };
    template <class T>
    struct LocalSlot final : LocalBase {
        explicit LocalSlot(const T& initial) : value(initial) {}
        T value;
    };
    std::unordered_map<const void*, std::unique_ptr<LocalBase>> locals_;

    std::optional<std::string> fatalError_;
    bool quitRequested_ = false;
    World* previousCurrent_ = nullptr;
};

}  // namespace engine
