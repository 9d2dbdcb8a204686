// Internal to engine/tween: the state of one tween, shared by the scheduler and the Tweens::
// factories. Game code never includes this.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenScheduler.h"

namespace engine {

enum class TweenKind : std::uint8_t { Value, Position, LocalPosition, Rotation, LocalRotation, Scale, Jump, Path };

struct TweenScheduler::TweenData {
    std::uint32_t slot = 0;

    // Timing, read every frame.
    float duration = 0.0f;
    double delayLeft = 0.0;
    double elapsed = 0.0;  // seconds into the current loop
    int loops = 1;         // -1: for ever
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool alive = true;
    bool playing = true;
    bool started = false;  // start and end values resolved
    bool moving = false;   // past its delay
    bool ignoreTimeScale = false;
    bool relative = false;
    bool bound = false;
    TweenKind kind = TweenKind::Value;
    RotateMode rotateMode = RotateMode::Fast;
    std::uint8_t axes = 0b111;  // the x, y, z components a transform tween writes
    Handle target;              // what must stay alive while bound
    Handle owner;               // its GameObject, for KillTweensOf

    // Values. Vectors of every size and Euler angles live in vec4s; unused components are 0.
    glm::vec4 given{0.0f};  // the end value (an offset when relative) as it was made
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};  // RotateMode::Fast
    glm::quat endRot{1.0f, 0.0f, 0.0f, 0.0f};
    float jumpPower = 0.0f;
    int numJumps = 1;
    std::vector<glm::vec3> points;    // path points as given
    std::vector<glm::vec3> path;      // resolved path, starting at the start position
    std::vector<float> pathDistance;  // distance along the path to each point of `path`
    std::unique_ptr<Curve> curve;     // replaces `ease` when set

    std::function<glm::vec4()> get;  // Value tweens
    std::function<void(const glm::vec4&)> set;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::string id;
};

}  // namespace engine
