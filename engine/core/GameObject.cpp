// GameObject: activation across the hierarchy, components, and the free destroy functions.
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// Keeps each object's cached activeInHierarchy_ flag in step with its own flag, its parents and
// its scene, and tells the world which objects changed. SetActive and OnParentChanged both end in
// RefreshActiveInHierarchy, the one place that recomputes the flag after construction. The world
// runs the actual activation, deactivation and destruction; the free functions at the end add null
// checks and an optional delay.
GameObject::GameObject(World& world, std::string name, Scene* scene)
    : world_(world), name_(std::move(name)), transform_(*this), scene_(scene) {
    // A new object has no parent and is active itself, so the scene alone decides; without a scene
    // it starts inactive.
    activeInHierarchy_ = scene_ && scene_->kind() != SceneKind::Templates;
}

GameObject::~GameObject() {
    // Children are deleted first by the world; orphan any that are left so that none points here.
    for (Transform* child : transform_.children_) child->parent_ = nullptr;
    transform_.children_.clear();
    transform_.DetachFromParent();
    components_.clear();
}

GameObject* GameObject::Create(std::string name) { return World::Current().CreateObject(std::move(name)); }

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* object : World::Current().objects())
        if (object->activeInHierarchy() && !object->destroying_ && object->name() == name) return object;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* object : World::Current().objects())
        if (object->activeInHierarchy() && !object->destroying_ && object->tag() == tag) return object;
    return nullptr;
}

void GameObject::SetLayer(int layer) {
    // LayerMask::GetMask uses a layer as a shift count in a 32-bit mask, hence the range. The -1
    // of a failed NameToLayer is refused here too.
    if (layer < 0 || layer > 31) {
        Log::Warning(Concat("layer ", layer, " of '", transform_.path(), "' is outside 0..31; kept ", layer_));
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the refresh finds no changed flag, so no hooks run until the parent
    // becomes active.
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner must be set before the world sees the component, because activation can run hooks
    // that use it.
    c->owner_ = this;
    components_.push_back(std::move(component));
    world_.Register(*c);
    if (activeInHierarchy_ && !destroying_) world_.Activate(*this);
    return c;
}

void GameObject::SendApplicationPause(bool paused) {
    // Weak handles in a separate list let a hook add or delete components without breaking the
    // loop; a deleted one is skipped, an added one is not called.
    std::vector<Ref<Component>> snapshot;
    for (const auto& c : components_) snapshot.emplace_back(c.get());
    for (auto& ref : snapshot)
        if (Component* c = ref.get()) c->OnApplicationPause(paused);
}

void GameObject::OnParentChanged() {
    // The subtree takes the new parent's scene before the refresh, which reads the scene kind. An
    // object left without a parent keeps its scene.
    if (Transform* parent = transform_.parent(); parent && parent->gameObject().scene_ != scene_)
        SetSceneRecursive(parent->gameObject().scene_);
    RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (Transform* child : transform_.children()) child->gameObject().SetSceneRecursive(scene);
}

// Switching off A, with an active child B and a child C that is off itself, lists A and B; C was
// already inactive and gets no call.
void GameObject::RefreshActiveInHierarchy() {
    // Flags first for the whole subtree, hooks after, so that every hook sees the final state.
    std::vector<Ref<GameObject>> activated;
    std::vector<Ref<GameObject>> deactivated;
    // Visits parents before children, since each child reads its parent's freshly computed flag. A
    // root counts as having an active parent.
    auto visit = [&](auto& self, GameObject& object) -> void {
        const Transform* parent = object.transform_.parent();
        const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
        const bool now = object.activeSelf_ && parentActive && !object.destroying_ && object.scene_ &&
                         object.scene_->kind() != SceneKind::Templates;
        if (now != object.activeInHierarchy_) {
            object.activeInHierarchy_ = now;
            (now ? activated : deactivated).emplace_back(&object);
        }
        for (Transform* child : object.transform_.children()) self(self, child->gameObject());
    };
    visit(visit, *this);
    for (auto& ref : deactivated)
        if (GameObject* o = ref.get()) world_.Deactivate(*o);
    // An earlier hook may have deleted this object or switched it off again, so both are checked
    // before activating.
    for (auto& ref : activated)
        if (GameObject* o = ref.get(); o && o->activeInHierarchy_) world_.Activate(*o);
}

void Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0.0f) {
        object->world().Destroy(*object);
        return;
    }
    // The object may be deleted before the delay ends; the weak handle then reads as null and the
    // callback does nothing.
    Ref<GameObject> ref(object);
    object->world().routines().Start(Delay([ref] {
        if (GameObject* o = ref.get()) o->world().Destroy(*o);
    }, delaySeconds), nullptr);
}

void Destroy(Component* component) {
    if (component) component->gameObject().world().Destroy(*component);
}

void DestroyImmediate(GameObject* object) {
    if (object) object->world().DestroyImmediate(*object);
}

void DestroyImmediate(Component* component) {
    if (component) component->gameObject().world().DestroyImmediate(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) object->world().scenes().DontDestroyOnLoad(*object);
}

}  // namespace engine
