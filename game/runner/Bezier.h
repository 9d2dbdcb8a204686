// Quadratic Bézier helpers that smooth the scripted paths.
#pragma once

#include <glm/glm.hpp>

namespace game {

struct Bezier {
    /// The point at `t` (0..1) of the curve from `p0` to `p2` pulled towards `p1`.
    static glm::vec3 Curve(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t);
    /// The control point that bends the curve from `from` to `to` through `mid`: `mid`'s offset
    /// from the line, doubled. `mid` itself when `from` and `to` coincide.
    static glm::vec3 Control(const glm::vec3& from, const glm::vec3& to, const glm::vec3& mid);
    /// Spherical interpolation of two vectors from the origin: direction and length separately.
    static glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
};

}  // namespace game
