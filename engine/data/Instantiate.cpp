// Deep copy of object trees with reference remapping.
#include "engine/data/Instantiate.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"

namespace engine {
namespace {

// Deep-copies object trees in two passes. CopyObjects first creates the objects and components and
// records original-to-copy pairs in a TreeCopy; CloneTree then copies the registered fields of the
// recorded components, with the same TreeCopy translating references. The Instantiate overloads
// build on CloneTree and settle parent and pose. CloneTree and both overloads bracket their work
// in BeginConstruction and EndConstruction, so these calls nest and must stay paired.
class TreeCopy : public CopyContext {
public:
    Object* Remap(Object* original) override {
        if (!original) return nullptr;
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }
    void Add(const Object* original, Object* copy) { map_[original] = copy; }

    struct Pair {
        const Component* from;
        Component* to;
        const TypeInfo* type;
    };
    std::vector<Pair> components;

private:
    std::unordered_map<const Object*, Object*> map_;
};

GameObject* CopyObjects(const GameObject& original, Scene& scene, Transform* parent, TreeCopy& copy) {
    World& world = original.world();
    GameObject* clone = world.CreateObject(original.name(), &scene);
    copy.Add(&original, clone);
    clone->SetTag(original.tag());
    clone->SetLayer(original.layer());
    // Parent first: the local values written below are then relative to it.
    if (parent) clone->transform().SetParent(parent, false);
    const Transform& t = original.transform();
    clone->transform().SetLocalPosition(t.localPosition());
    clone->transform().SetLocalRotation(t.localRotation());
    clone->transform().SetLocalScale(t.localScale());

    for (const auto& c : original.components()) {
        const TypeInfo* info = TypeRegistry::Instance().TypeOf(*c);
        // A skipped component gets no map entry, so Remap returns the original for it.
        if (!info || !info->isComponent()) {
            Log::Warning(Concat("instantiating '", t.path(), "': a component of an unregistered type is not copied"));
            continue;
        }
        Component* made = clone->AddComponent(info->create());
        made->SetEnabled(c->enabled());
        copy.Add(c.get(), made);
        copy.components.push_back({c.get(), made, info});
    }
    for (Transform* child : t.children()) CopyObjects(child->gameObject(), scene, &clone->transform(), copy);
    // Inactive last, so that the copy's children are made under an already inactive parent.
    if (!original.activeSelf()) clone->SetActive(false);
    return clone;
}

}  // namespace

GameObject* CloneTree(const GameObject& original, Scene& scene, Transform* parent) {
    World& world = original.world();
    world.BeginConstruction();
    TreeCopy copy;
    GameObject* root = CopyObjects(original, scene, parent, copy);
    // Fields after every object exists, so that inner references find their copies.
    for (const auto& pair : copy.components) {
        void* from = pair.type->fromComponent(const_cast<Component*>(pair.from));
        void* to = pair.type->fromComponent(pair.to);
        for (const FieldInfo& f : pair.type->fields) f.copy(f.access(from), f.access(to), copy);
    }
    world.EndConstruction();
    return root;
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool keepWorldPose) {
    World& world = original.world();
    Scene& scene = parent ? *parent->gameObject().scene() : world.scenes().activeScene();
    // This outer construction stays open past the one CloneTree closes, so pose and parent are
    // settled before the copy wakes.
    world.BeginConstruction();
    GameObject* copy = CloneTree(original, scene, nullptr);
    if (keepWorldPose) {
        // The copy has no parent yet, so its local scale is its world scale. An unrotated original
        // of scale 2 under a parent of scale 3 has a lossy scale of 6, and the copy is given 6;
        // SetParent below then keeps that world pose.
        copy->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
        copy->transform().SetLocalScale(original.transform().lossyScale());
    }
    if (parent) copy->transform().SetParent(parent, keepWorldPose);
    world.EndConstruction();
    return copy;
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    World& world = original.world();
    world.BeginConstruction();
    GameObject* copy = Instantiate(original, parent, false);
    // Set after parenting, because the position and rotation are world values and the parent would
    // otherwise shift them.
    copy->transform().SetPositionAndRotation(position, rotation);
    world.EndConstruction();
    return copy;
}

}  // namespace engine
