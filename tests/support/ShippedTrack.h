// The shipped test track as a player runs it: opened from the project, started with a tap and
// steered with quick sideways drags by a finger that watches the mother, as a person steers.
#pragma once

#include <glm/glm.hpp>

#include "game/runner/PlayerMovement.h"
#include "tests/support/ShippedProject.h"

namespace game::testing {

class ShippedTrackTest : public ShippedProjectTest {
protected:
    /// Opens "Runner Track" (loaded, started and one frame run) and finds the mother.
    void OpenTrack();

    PlayerMovement& runner() { return *mother->GetComponent<PlayerMovement>(); }
    glm::vec3 At() const { return mother->transform().position(); }

    /// A press and release of the finger mid-screen, a frame apart: the first one starts the run.
    void Tap();
    /// Runs frames until she is past `z` or held (standing, as at the finish line); at most 50 s.
    void RunTo(float z);
    /// Drags sideways until she is near `x`, then lifts the finger.
    void SteerTo(float x);

    engine::GameObject* mother = nullptr;
};

}  // namespace game::testing
