// A prop that tilts away when the runner brushes it: it leans a few degrees away from her over
// half a second, keeping its heading.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Curve.h"

namespace engine {
template <class C>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

class HitableObj : public engine::Component {
public:
    /// Seconds of the tilt.
    static constexpr float kTiltSeconds = 0.5f;

    /// The tilt's ease over 0..1; the game's default ease when empty.
    engine::Curve Behaviour;

    // Of the last touch.
    /// From her position to the prop's, normalised.
    glm::vec3 hitDirection{0.0f};
    /// Euler degrees the prop tilts to.
    glm::vec3 targetRotation{0.0f};
    /// Degrees per unit of the direction about x and z, drawn from 5 … 9.
    int tiltX = 0;
    int tiltZ = 0;

    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<HitableObj>& t);
};

}  // namespace game
