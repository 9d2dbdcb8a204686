// The arrow's pendulum.
#include "game/endings/stairs/ArrowSwing.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

namespace game {

// Adds up frame time and turns it into a sine angle about z, leaving the other two Euler angles as
// read.
float ArrowSwing::AngleAt(float seconds) const {
    if (sweepSeconds <= 0.0f) return 0.0f;
    constexpr float kPi = 3.14159265f;
    // Half a sine period per sweep: with the defaults, 0.4 s gives 80, 0.8 s gives 0 and 1.2 s
    // gives -80.
    return range * std::sin(seconds * kPi / sweepSeconds);
}

void ArrowSwing::Update() {
    elapsed_ += engine::Time::deltaTime();
    glm::vec3 euler = transform().localEulerAngles();
    euler.z = AngleAt(elapsed_);
    transform().SetLocalEulerAngles(euler);
}

void ArrowSwing::Reflect(engine::TypeBuilder<ArrowSwing>& t) {
    t.Field("range", &ArrowSwing::range).Field("sweepSeconds", &ArrowSwing::sweepSeconds);
}

}  // namespace game
