// Collider shapes placed in the world, and the exact tests the physics world runs on them: do two
// shapes overlap (yes or no, touching is not enough), where does a ray enter one. Boxes turn with
// their object; spheres and capsules are their radius around a point or a segment.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/AabbTree.h"

namespace engine::physics_detail {

struct WorldShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    /// Box: the box's local axes in world space, unit length.
    glm::mat3 axes{1.0f};
    /// Box: half its edges along `axes`.
    glm::vec3 half{0.5f};
    /// Sphere and capsule.
    float radius = 0.5f;
    /// Capsule: the segment between its caps' centres is center +- axis * halfLength.
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float halfLength = 0.0f;

    Aabb Bounds() const;
};

/// True when the two shapes share some volume; shapes that only touch do not overlap.
bool Overlap(const WorldShape& a, const WorldShape& b);

/// Where the ray `origin + t * dir` (dir of unit length), t in 0..maxT, enters the shape: false
/// when it misses, and when it starts inside (a ray from inside does not hit what it is in).
bool RayHit(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxT, float& t,
            glm::vec3& normal);

}  // namespace engine::physics_detail
