// A finger on the steering area for scene tests: it presses, releases, and drags the runner
// towards a lane one frame at a time, as a player's thumb would.
#pragma once

#include <glm/glm.hpp>

namespace game {
class PlayerMovement;
}

namespace game::testing {

class SteeringFinger {
public:
    void Press(glm::vec2 at);
    void Release();
    /// One frame of steering `runner` towards `targetX`: the finger drags sideways while she is
    /// off target and lifts when she is on it or held still.
    void SteerFrame(const PlayerMovement& runner, float targetX);

private:
    bool held_ = false;
    glm::vec2 at_{0.0f};
};

}  // namespace game::testing
