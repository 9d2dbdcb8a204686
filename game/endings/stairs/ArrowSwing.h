// The spin arrow's looping swing: the object's angle about z goes back and forth between two
// angles, eased at the ends like a pendulum. Disabling the component freezes it where it is.
#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class ArrowSwing : public engine::Component {
public:
    /// Degrees either side of the middle (0, straight up). 80 by default.
    float range = 80.0f;
    /// Seconds of one sweep from one side to the other. 0.8 by default.
    float sweepSeconds = 0.8f;

    /// The angle (degrees, -range … range) after `seconds` of swinging.
    float AngleAt(float seconds) const;

    void Update() override;

    static void Reflect(engine::TypeBuilder<ArrowSwing>& t);

private:
    float elapsed_ = 0.0f;
};

}  // namespace game
