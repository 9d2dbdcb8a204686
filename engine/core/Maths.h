// Small maths the game's movers share.
#pragma once

#include <glm/glm.hpp>

namespace engine {

/// `v` clamped to 0..1.
float Clamp01(float v);

/// Moves `current` towards `target` like a critically damped spring that closes most of the gap
/// in about `smoothTime` seconds (at least 0.0001), as common engines' smooth damp does, with no
/// speed limit. `velocity` (units per second) carries the spring between calls. It never
/// overshoots: passing the target stops there with no velocity. `dt` in seconds; 0 or less
/// leaves everything as it is.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt);

}  // namespace engine
