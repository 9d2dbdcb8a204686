// Instantiation: a deep copy of an object tree. References inside the copied tree point to the
// copies; references to anything outside keep their target. Only registered component types are
// copied, with their registered fields (other members start from their defaults).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

/// A copy of `original` under `parent` (or at the root of the active scene). With
/// `keepWorldPose` the copy keeps the original's world pose, otherwise its local pose.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool keepWorldPose = false);
/// A copy placed at a world position and rotation.
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

/// Typed convenience: copies the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    const GameObject& source = component.gameObject();
    GameObject* copy = Instantiate(source, parent);
    const auto& from = source.components();
    const auto& to = copy->components();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i].get() == &component) return dynamic_cast<T*>(to[i].get());
    return copy->GetComponent<T>();
}

/// The copy itself, without waking it: made inside an open construction in `scene`.
/// Used by loaders that keep building around it.
GameObject* CloneTree(const GameObject& original, Scene& scene, Transform* parent);

}  // namespace engine
