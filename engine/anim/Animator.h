// Animator: an animation controller's running state on an object. It keeps the parameters game
// code sets, times the current state, takes transitions, and reports non-looping states that
// end. Figures pose themselves from what it exposes (state, normalized time, parameters, blend).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Component {
public:
    // --- the controller (data) ---
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    /// State entered before the first Update; empty (the default) for the first of `states`.
    std::string defaultState;
    /// Playback speed, multiplies game time. 1 by default; negative reads as 0.
    float speed = 1.0f;
    /// Stored for the figures; the animator itself never moves its object. False by default.
    bool applyRootMotion = false;

    // --- parameters ---
    // Parameters are the ones declared in `parameters`. An undeclared name is reported once and
    // reads as 0 or false; writing one, or writing a parameter with a setter of another kind,
    // changes nothing. Reads convert between kinds (true is 1, a set trigger is true). Reads are
    // a short scan of the declared names, cheap enough for poses that read them every frame.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // --- states ---
    /// Enters `state` at `normalizedTime` (0 = its start), restarting it if it is playing. Triggers
    /// stay as they are. An unknown name is reported and changes nothing.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    /// Play from the start; the one-argument form scene events and automation call.
    void PlayFromStart(const std::string& state) { Play(state); }
    /// Enters `state`, blending the pose from the current one over `seconds`.
    void CrossFade(const std::string& state, float seconds);
    /// Name of the playing state; empty before the first state is entered or without states.
    const std::string& currentState() const { return current_; }
    bool IsInState(std::string_view state) const { return current_ == state; }
    bool HasState(std::string_view state) const { return FindState(state) != nullptr; }
    /// Position in the current pass, 0..1: the fraction of the loop for looping states, held at 1
    /// once a non-looping state has ended.
    float normalizedTime() const;
    /// Scaled seconds since the current state was entered.
    float stateTime() const { return static_cast<float>(time_); }
    /// Whole passes completed in the current state.
    int loopCount() const;
    /// A non-looping state that has reached its end (and raised stateEnded).
    bool stateFinished() const { return ended_; }

    /// During a cross-fade: the state being left and its normalized time; empty when not blending.
    const std::string& previousState() const { return previous_; }
    float previousNormalizedTime() const;
    /// Weight of the current state's pose, 0..1; 1 when not blending.
    float blendWeight() const;

    /// Raised once when a non-looping state passes its length, with the state's name.
    Event<const std::string&> stateEnded;
    /// Calls `callback` each time the state `state` ends; unsubscribe with stateEnded.Unsubscribe.
    /// The callback must not outlive what it captures.
    Event<const std::string&>::Token OnStateEnd(std::string state, std::function<void()> callback);

    /// Moves the animator on by `seconds` of game time (before speed). Update calls it with
    /// Time::deltaTime(); tools that preview poses call it directly.
    void Advance(float seconds);

    void Start() override;
    void Update() override;

    static void Reflect(TypeBuilder<Animator>& t);

private:
    // The running value of one declared parameter; `name` and `kind` tell a slot that no longer
    // matches its declaration (the table was edited in code) so that it starts again from it.
    struct Value {
        std::string name;
        AnimParameterKind kind = AnimParameterKind::Float;
        float number = 0.0f;  // floats, and bools/triggers as 0 or 1
        int integer = 0;
        float AsFloat() const { return kind == AnimParameterKind::Int ? static_cast<float>(integer) : number; }
        bool AsBool() const { return kind == AnimParameterKind::Int ? integer != 0 : number != 0.0f; }
    };

    const AnimState* FindState(std::string_view name) const;
    /// The value of a declared parameter, or nullptr (reported once when `warn`).
    Value* Slot(std::string_view name, bool warn) const;
    Value* Writable(std::string_view name, AnimParameterKind kind);
    void WarnOnce(const std::string& key, std::string_view message) const;
    void Enter(const AnimState& state, float normalizedStart, float blendSeconds);
    void EnterDefaultIfNone();
    bool ConditionHolds(const AnimCondition& c) const;
    bool TryTransitions();

    mutable std::vector<Value> values_;  // parallel to `parameters`, filled on first use
    mutable std::set<std::string, std::less<>> warned_;
    std::string current_;
    double time_ = 0.0;
    bool ended_ = false;
    std::string previous_;
    double previousTime_ = 0.0;
    double blendElapsed_ = 0.0;
    double blendDuration_ = 0.0;
    unsigned entries_ = 0;  // grows on every state entry, to notice a listener calling Play
};

}  // namespace engine
