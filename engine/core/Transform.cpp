// Transform math and hierarchy upkeep.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Brings an angle into 0 up to, but not including, 360. fmod keeps the sign of its input, so 725
// gives 5 while -30 stays -30 and needs the extra turn to become 330. A tiny negative such as
// -0.00001 lands on 360 after that turn, which the last check catches.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Values within float noise of a full turn read as 0, so that 360 never shows.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Yaw * pitch * roll: roll applied first, yaw last.
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

// The extraction returns yaw, pitch, roll in Y, X, Z order, but the vector is laid out by axis, so
// pitch goes into x and yaw into y. A yaw of -90 reads back as 270.
glm::vec3 QuatToEuler(const glm::quat& q) {
    float yaw = 0, pitch = 0, roll = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), yaw, pitch, roll);
    return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Repeated multiplication by Rotate lets rounding errors grow, and mat4_cast gives a pure
    // rotation only for a unit quaternion.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

// Recomputes on demand. The recursion cleans every ancestor before this transform, which keeps the
// rule MarkDirty relies on: no clean transform sits below a dirty one.
const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Read right to left: a point is scaled, then rotated, then moved, so the translation is
        // not affected by this transform's own scale.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

// Multiplies local rotations up the chain instead of taking them from the matrix, where scale
// would be mixed in. It bypasses the cache, so calling it does not clear dirty_.
glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return glm::normalize(q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    // The stored value is relative to the parent. With an unrotated, unscaled parent at (10, 0,
    // 0), a world position of (12, 0, 0) is stored as (2, 0, 0).
    SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the inverse of the parent goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
    // A Self offset is rotated but not scaled, so its length is in world units.
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * offset : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the world
    // axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, and the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // A view direction almost parallel to up leaves the roll undefined. With the default up,
    // looking straight up or down uses +z instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH points +z at the direction, matching this engine's forward axis.
    SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform itself, so a transform counts as its own child. SetParent
// needs that to refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

bool Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return true;
    if (newParent && newParent->IsChildOf(*this)) return false;

    // Taken before the links change, since these getters walk parent_. Reading position() also
    // cleans the cache, so the MarkDirty below takes effect.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);

    if (keepWorldPose) {
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // An axis the parent flattens to zero would cause a division by zero; it is divided by 1
        // instead. Otherwise a world scale of 6 under a parent scale of 2 becomes 3.
        for (int i = 0; i < 3; ++i)
            if (std::abs(parentScale[i]) < 1e-12f) parentScale[i] = 1.0f;
        localScale_ = worldScale / parentScale;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
        localPosition_ = parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(worldPos, 1.0f))
                                 : worldPos;
    }
    MarkDirty();
    // Called last, when links, local values and dirty flags already agree.
    owner_.OnParentChanged();
    return true;
}

// Cuts both directions of the link but marks nothing dirty and calls no hook; that is left to the
// caller.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

// Takes one name per round and skips empty ones, so "a//b" equals "a/b". The first child with a
// matching name wins, without trying later namesakes if the rest of the path fails. An empty path
// gives nullptr, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->owner_.name() == name) {
                next = child;
                break;
            }
        current = next;
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

std::size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts positions after the removal and is clamped, so a value that is too large
    // appends.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size());
}

std::string Transform::path() const {
    std::string result = owner_.name();
    for (const Transform* p = parent_; p; p = p->parent_) result = p->owner_.name() + "/" + result;
    return result;
}

std::uint64_t Transform::worldVersion() const { return version_; }

void Transform::MarkDirty() {
    // A clean transform always has clean ancestors, so an already dirty one has dirty descendants.
    if (dirty_) return;
    dirty_ = true;
    ++version_;
    // The flag is set first, so a listener that reads the pose gets a fresh one. Children are
    // marked after this call.
    if (listener_) listener_->TransformChanged(*this);
    for (Transform* child : children_) child->MarkDirty();
}

}  // namespace engine

