// A scene: a label that a set of objects belongs to. Loading a scene replaces the objects of the
// previous one; the persistent scene keeps objects across loads; the template scene holds the
// resource templates that are only ever copied.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

enum class SceneKind { Regular, Persistent, Templates };

class Scene {
public:
    Scene(World& world, int id, std::string name, int buildIndex, SceneKind kind)
        : world_(world), id_(id), name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    /// Index in the build list; -1 for scenes made in code and the special scenes.
    int buildIndex() const { return buildIndex_; }
    SceneKind kind() const { return kind_; }
    bool isLoaded() const { return loaded_; }

    /// Objects of this scene without a parent, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    World& world_;
    int id_;
    std::string name_;
    int buildIndex_;
    SceneKind kind_;
    bool loaded_ = true;
};

}  // namespace engine
