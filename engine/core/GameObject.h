// A named thing in a scene: a tag, a layer, an active flag, a Transform and its components.
// Objects are made by the world (GameObject::Create, scene loading, instantiation) and owned by
// it; code keeps Ref<GameObject>, never an owning pointer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
public:
    /// Makes an object in the current world's active scene.
    static GameObject* Create(std::string name = "GameObject");
    /// The first active object of that name in the loaded scenes, or nullptr.
    static GameObject* Find(std::string_view name);
    /// The first active object with that tag in the loaded scenes, or nullptr.
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// "Untagged" by default.
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer, 0..31; 0 ("Default") by default.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its parents, in a loaded scene (templates are never active).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    World& world() const { return world_; }
    /// Destroy() was called and the object goes at the end of this frame.
    bool isPendingDestroy() const { return pendingDestroy_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(Component::Make<T>(std::forward<Args>(args)...)));
    }
    /// Attaches an already made component (the data loader's way); Awake follows the usual rules.
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    /// Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// Searches this object, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls OnApplicationPause on every component of this object.
    void SendApplicationPause(bool paused);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class SceneManager;

    GameObject(World& world, std::string name, Scene* scene);
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool destroying_ = false;
    std::size_t worldIndex_ = 0;
};

/// Destroys at the end of this frame (or after `delaySeconds` of game time).
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
/// Destroys at once: OnDisable and OnDestroy run inside this call.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
/// Moves a root object (and its children) to the persistent scene so that it survives scene loads.
void DontDestroyOnLoad(GameObject* object);

/// The object still exists and its own flag is on (a hidden parent may still keep it off screen).
inline bool ActiveSelf(const Ref<GameObject>& object) { return object && object->activeSelf(); }
/// The object still exists and is active in the hierarchy: it is in play and on screen.
inline bool ActiveInHierarchy(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace engine
