// Position, rotation and scale of a GameObject, local to its parent, with world getters and
// setters. World values are cached and recomputed only after something above them moved.
//
// Axes: +x right, +y up, +z forward. Euler angles are degrees applied in the order z, x, y
// (roll, then pitch, then yaw), and read back in 0..360.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;
class Transform;

enum class Space { World, Self };

/// Hears that a transform's world pose may have changed: its own local pose, or one above it. The
/// physics world keeps its list of moved colliders this way. Told once per change from a clean
/// pose; reading the world pose makes it clean again.
class TransformListener {
public:
    virtual void TransformChanged(Transform& t) = 0;

protected:
    ~TransformListener() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local pose, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    /// World scale, exact without rotation under non-uniform parents, approximate otherwise.
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void Translate(const glm::vec3& offset, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    /// Turns forward towards `target` (a world point), keeping `worldUp` up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    /// Re-parents; `keepWorldPose` keeps the world position, rotation and scale, otherwise the
    /// local values stay and the world pose follows the new parent. Returns false (and changes
    /// nothing) when `newParent` is this transform or one of its descendants.
    bool SetParent(Transform* newParent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    /// A descendant by name, or by a path of names separated by '/'; nullptr when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Path of names from the root, joined by '/'.
    std::string path() const;

    /// Grows whenever this transform's world pose may have changed; cheap change detection.
    std::uint64_t worldVersion() const;

    /// At most one listener; null removes it. The listener must remove itself before it dies.
    void SetListener(TransformListener* listener) { listener_ = listener; }
    TransformListener* listener() const { return listener_; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
    mutable std::uint64_t version_ = 0;
    TransformListener* listener_ = nullptr;
};

/// Quaternion from Euler degrees in the engine's order (z, then x, then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Euler degrees in 0..360 for a rotation; the inverse of EulerToQuat up to equivalent angles.
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
