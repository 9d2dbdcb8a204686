// engine/tween: values that move over time on their own. A tween takes a float, vector, colour or
// a transform from where it is to an end value over a duration, shaped by an ease, after an
// optional delay and for any number of loops; the world's TweenScheduler advances all of them in
// the frame's tween step. Pop-ups, coins flying to the counter, doors, jumps and camera moves use it.
//
//   auto t = Tweens::DoMove(door, {0, 3, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   t.Kill();  // or t.Kill(true) to jump to the end and run the completion callback
//
// Tweens bound to an object or component end silently (no callback) when it is destroyed.
// The default ease is OutQuad (kDefaultEase). A Tween handle is a small value; a handle whose
// tween has ended does nothing. Handles act on the current world's scheduler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"

namespace engine {

class Component;
class GameObject;

/// What a tween does at the end of a loop that is not its last.
enum class LoopType {
    Restart,      ///< jumps back to the start value
    Yoyo,         ///< plays backwards to the start value, then forwards again
    Incremental,  ///< starts the next loop where this one ended (the change adds up)
};

/// How rotation tweens turn.
enum class RotateMode {
    Fast,           ///< the shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360,  ///< Euler angles move literally from start to end: 0 to 270 turns 270 degrees
};

class Tween {
public:
    /// The null handle: every call does nothing.
    Tween() = default;

    /// Not yet completed or killed, and its target (if any) is alive.
    bool IsActive() const;
    /// Active and not paused (a tween in its delay counts as playing).
    bool IsPlaying() const;

    Tween Pause() const;
    Tween Play() const;
    /// Ends the tween. With `complete` it first jumps to its final value and runs OnComplete.
    void Kill(bool complete = false) const;

    /// Seconds to wait before the first change (0 by default), in any order with From; too late
    /// once the tween has begun to move. The start value is read when the delay ends, unless
    /// From set it.
    Tween SetDelay(float seconds) const;
    /// Number of loops (1 by default; -1 for ever) and what happens between them.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Tween SetEase(Ease ease) const;
    /// A data file's ease name; an unknown name keeps the current ease and logs a warning.
    Tween SetEase(std::string_view easeName) const;
    /// A curve over normalized time 0..1 that maps time to progress (0 is the start value, 1 the
    /// end). The final value is the curve's value at 1, so a curve ending at 1 ends exactly there.
    Tween SetEase(const Curve& curve) const;
    /// Plays backwards: from the given end value to the current one. The target jumps to the
    /// given end value at once. Call after SetRelative if both are wanted.
    Tween From() const;
    /// Starts from `value` instead of the current value; the target jumps to it at once. A
    /// float given to a vector tween sets every component.
    Tween From(float value) const;
    Tween From(const glm::vec2& value) const;
    Tween From(const glm::vec3& value) const;
    Tween From(const glm::vec4& value) const;
    /// The end value is an offset from the start value (for paths, every point is).
    Tween SetRelative(bool relative = true) const;
    /// Advances by unscaled time, so that it runs while the game is paused by timeScale 0.
    Tween SetUpdate(bool ignoreTimeScale) const;
    /// A name for KillTweens(id).
    Tween SetId(std::string id) const;
    /// Called once, in the frame the last loop ends, after the final value is set.
    Tween OnComplete(std::function<void()> callback) const;
    /// Called every frame the value changed, after the change.
    Tween OnUpdate(std::function<void()> callback) const;

    bool IsNull() const { return generation_ == 0; }
    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenScheduler;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 is the null handle
};

/// Ways to make tweens; all of them start playing at once (in this frame's tween step).
namespace Tweens {

// Values through a getter and setter. Unbound: they run until they end, so their callbacks must
// not outlive what they capture; use the Do* forms with a target for component fields.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter, glm::vec2 end, float duration);
Tween To(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter, glm::vec3 end, float duration);
/// Four-component values, colours (rgba) among them.
Tween To(std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter, glm::vec4 end, float duration);

// The same, bound to an object or component: the tween ends silently when it is destroyed, and
// KillTweensOf its object finds it. Fill amounts, alphas and other component fields go here.
Tween DoFloat(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter, float end,
              float duration);
Tween DoVector(Ref<Object> target, std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
               glm::vec3 end, float duration);
Tween DoColor(Ref<Object> target, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
              glm::vec4 end, float duration);

// Transforms. Positions are world units, angles Euler degrees, durations seconds.
Tween DoMove(GameObject& target, glm::vec3 end, float duration);
Tween DoMoveX(GameObject& target, float end, float duration);
Tween DoMoveY(GameObject& target, float end, float duration);
Tween DoMoveZ(GameObject& target, float end, float duration);
Tween DoLocalMove(GameObject& target, glm::vec3 end, float duration);
Tween DoLocalMoveX(GameObject& target, float end, float duration);
Tween DoLocalMoveY(GameObject& target, float end, float duration);
Tween DoLocalMoveZ(GameObject& target, float end, float duration);
Tween DoRotate(GameObject& target, glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(GameObject& target, glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Local scale.
Tween DoScale(GameObject& target, glm::vec3 end, float duration);
Tween DoScale(GameObject& target, float end, float duration);
/// Moves to `end` (world) in `numJumps` hops that rise `jumpPower` units above the straight line.
Tween DoJump(GameObject& target, glm::vec3 end, float jumpPower, int numJumps, float duration);
/// Moves from the current world position through `points` in straight segments, at constant
/// speed over the whole path.
Tween DoPath(GameObject& target, std::vector<glm::vec3> points, float duration);

/// Ends every tween bound to `target`, and for an object also those bound to its components;
/// returns how many.
int KillTweensOf(const Object& target, bool complete = false);
/// Ends every tween with that id; returns how many.
int KillTweens(std::string_view id, bool complete = false);

}  // namespace Tweens

/// Registers Ease, LoopType, RotateMode and the Curve and Keyframe structs with the reflection
/// registry so that data files can name eases and hold curves. Once, at start-up.
void RegisterTweenTypes();

}  // namespace engine
