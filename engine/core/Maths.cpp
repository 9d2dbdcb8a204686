/*
 * Eases a float or a vector towards a target step by step, the caller keeping the velocity between
 * calls; both versions share one decay factor and differ in how they detect passing the target.
 */
#include "engine/core/Maths.h"

#include <algorithm>

namespace engine {
namespace {

// The spring's decay over one step: an approximation of exp(-omega dt) good for any step.
float Decay(float omega, float dt) {
    // With smoothTime 0.3 and dt 0.02, omega is 6.67, x is 0.133 and the result about 0.875.
    const float x = omega * dt;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0.0f) return current;
    const float omega = 2.0f / std::max(0.0001f, smoothTime);
    const float decay = Decay(omega, dt);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // From 0 towards 10, an output of 10.2 makes both sides true, so it snaps to 10.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt) {
    if (dt <= 0.0f) return current;
    const float omega = 2.0f / std::max(0.0001f, smoothTime);
    const float decay = Decay(omega, dt);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // Positive once the step ends beyond the plane through the target, square to the approach.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

}  // namespace engine
