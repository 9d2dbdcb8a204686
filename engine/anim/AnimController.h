// The table an Animator plays: its parameters, timed states and the transitions between them.
// Plain structs so that data files can define a controller field by field.
#pragma once

#include <string>
#include <vector>

namespace engine {

template <class C>
class TypeBuilder;

enum class AnimParameterKind { Float, Int, Bool, Trigger };

/// How a transition condition reads its parameter.
enum class AnimConditionMode {
    If,        ///< trigger set, bool true, number non-zero
    IfNot,     ///< bool false, number zero
    Greater,   ///< number > threshold
    Less,      ///< number < threshold
    Equals,    ///< number == threshold (ints compare with the threshold rounded)
    NotEqual,  ///< number != threshold
};

/// A declared parameter; an animator knows only the parameters its table declares.
struct AnimParameter {
    std::string name;
    AnimParameterKind kind = AnimParameterKind::Float;
    /// Starting value: floats as is, ints rounded, bools and triggers set when non-zero. 0 by default.
    float defaultValue = 0.0f;

    static void Reflect(TypeBuilder<AnimParameter>& t);
};

/// A named state with a length; poses read its normalized time.
struct AnimState {
    std::string name;
    /// Seconds one pass takes at speed 1. 1 by default; 0 or less ends a non-looping state at once.
    float length = 1.0f;
    /// Looping states wrap and never end; others hold at the end and raise stateEnded once.
    bool loop = true;
    /// Multiplies the animator's speed while in this state. 1 by default; negative reads as 0.
    float speed = 1.0f;

    static void Reflect(TypeBuilder<AnimState>& t);
};

struct AnimCondition {
    std::string parameter;
    AnimConditionMode mode = AnimConditionMode::If;
    /// Compared with the parameter by Greater, Less, Equals and NotEqual. 0 by default.
    float threshold = 0.0f;

    static void Reflect(TypeBuilder<AnimCondition>& t);
};

/// Moves from one state (or any state) to another when all its conditions hold. Triggers in the
/// conditions are consumed when it fires; a trigger no transition takes stays set.
struct AnimTransition {
    /// The state it leaves; empty for any state (checked before the current state's own).
    std::string from;
    std::string to;
    std::vector<AnimCondition> conditions;
    /// Normalized time of the state being left (1 = one whole pass, 2 = two loops) from which the
    /// transition may fire; negative (the default) for any time. A transition needs conditions,
    /// an exit time, or both.
    float exitTime = -1.0f;
    /// Seconds of cross-fade during which poses blend from the old state. 0 by default.
    float duration = 0.0f;
    /// Any-state transitions only: may restart the state already playing. False by default.
    bool canTransitionToSelf = false;

    static void Reflect(TypeBuilder<AnimTransition>& t);
};

}  // namespace engine
