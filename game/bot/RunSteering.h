// Steering the run: plans where the runner should be along the rows of things ahead (what the
// policy wants of each, and how far her sideways speed lets her go between them), then drags
// the finger on the steering area to get her to the first of them.
//
// The drag follows the runner's steering rule: each physics step she slides sideways at
// fixedDelta × (drag in screen widths) × TurnSpeed × 70 units per second, smoothed. So a wanted
// sideways speed v needs the finger to travel v × width / (fixedDelta² × TurnSpeed × 70) pixels
// per second. The finger stays on the screen; near an edge it lifts and presses again on the
// other side, as a thumb does on a long swipe.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/bot/BotPolicy.h"
#include "game/bot/TrackReader.h"

namespace engine {
class GameObject;
}

namespace game {
class PlayerMovement;
}

namespace game::bot {

class Finger;

/// The lane choice alone, for a runner at `x` moving forward at `speed`.
struct LaneQuestion {
    float x = 0.0f;
    float z = 0.0f;
    float speed = 10.0f;
    float minX = -3.0f;
    float maxX = 3.0f;
    /// Half the runner's width along x (with the line she pushes, as wide as it sways).
    float radius = 0.35f;
    /// How far ahead of her the line she pushes reaches: things that far off are met now.
    float lead = 0.0f;
    /// The lane chosen last, kept unless another is clearly better.
    float previous = 0.0f;
};

/// Where to be at the first row of the things ahead (sorted by z) for the best run through all
/// of them under the policy's answers.
float ChooseLane(const LaneQuestion& q, const std::vector<TrackThing>& ahead, Chooser& chooser);

class RunSteering {
public:
    /// Units per second of the sideways speed the bot asks for at most.
    static constexpr float kMaxSideSpeed = 4.0f;
    /// How far ahead the bot looks, in seconds of running.
    static constexpr float kLookAheadSeconds = 2.5f;

    /// One frame of the run: chooses the lane and moves the finger (pressing the steering area
    /// first when it is up). `area` is the steering area's object.
    void Steer(engine::World& world, PlayerMovement& player, const engine::GameObject& area, Finger& finger,
               Chooser& chooser, TrackReader& reader);
    /// The lane chosen in the last frame.
    float target() const { return target_; }
    void Reset() { target_ = 0.0f; }

    /// A point on the steering area near `preferred` where a press reaches the area itself, or
    /// nothing when the area is covered everywhere tried.
    static bool GripPoint(const Finger& finger, const engine::GameObject& area, glm::vec2 preferred, glm::vec2& out);

private:
    float target_ = 0.0f;
};

}  // namespace game::bot
