// The shipped track, run by a test's finger.
#include "tests/support/ShippedTrack.h"

#include <cmath>

#include "engine/ui/Input.h"

namespace game::testing {

void ShippedTrackTest::OpenTrack() {
    tw.OpenScene("Runner Track", 3);
    mother = engine::GameObject::Find("Player");
}

void ShippedTrackTest::Tap() {
    engine::Input::Inject(engine::PointerEvent::Down({540.0f, 1500.0f}));
    tw.Step();
    engine::Input::Inject(engine::PointerEvent::Up({540.0f, 1500.0f}));
    tw.Step();
}

void ShippedTrackTest::RunTo(float z) {
    for (int frame = 0; frame < 3000 && At().z < z && !runner().TempStop; ++frame) tw.Step();
}

void ShippedTrackTest::SteerTo(float x) {
    // From the far side of the screen, so that the whole drag has room.
    glm::vec2 finger{x > At().x ? 60.0f : 1020.0f, 1500.0f};
    engine::Input::Inject(engine::PointerEvent::Down(finger));
    tw.Step();
    for (int frame = 0; frame < 240 && std::abs(At().x - x) > 0.2f; ++frame) {
        finger.x += At().x < x ? 36.0f : -36.0f;
        engine::Input::Inject(engine::PointerEvent::Move(finger));
        tw.Step();
    }
    engine::Input::Inject(engine::PointerEvent::Up(finger));
    tw.Step();
}

}  // namespace game::testing
