// Bézier points, control points and the vector slerp the paths are smoothed with.
#include "game/runner/Bezier.h"

#include <algorithm>
#include <cmath>

namespace game {

glm::vec3 Bezier::Curve(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t) {
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

glm::vec3 Bezier::Control(const glm::vec3& from, const glm::vec3& to, const glm::vec3& mid) {
    const glm::vec3 line = to - from;
    const float length = glm::length(line);
    if (length <= 1e-6f) return mid;
    const glm::vec3 u = line / length;
    const glm::vec3 onLine = from + u * glm::dot(mid - from, u);
    return onLine + 2.0f * (mid - onLine);
}

glm::vec3 Bezier::Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    // Without a direction on either side there is nothing to turn: a straight blend.
    if (la <= 1e-6f || lb <= 1e-6f) return a + (b - a) * t;
    const glm::vec3 da = a / la;
    const glm::vec3 db = b / lb;
    const float cosine = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float length = la + (lb - la) * t;
    if (angle <= 1e-5f) return da * length;
    glm::vec3 axis = glm::cross(da, db);
    if (glm::length(axis) <= 1e-6f) {
        // Opposite directions: turn about any axis square to them.
        axis = glm::cross(da, std::abs(da.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    axis = glm::normalize(axis);
    // Rodrigues' rotation of da about the axis by t × angle.
    const float turn = angle * t;
    const glm::vec3 dir = da * std::cos(turn) + glm::cross(axis, da) * std::sin(turn) +
                          axis * glm::dot(axis, da) * (1.0f - std::cos(turn));
    return glm::normalize(dir) * length;
}

}  // namespace game
