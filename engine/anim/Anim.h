// engine/anim: animation controllers. An Animator holds the trigger, bool, float and int
// parameters game code sets, times named states (looping or not), takes the transitions of its
// table and reports non-looping states that end. It moves nothing itself: figures pose
// procedurally from its state, normalized time, blend and parameters.
//
//   AnimController.h   the table: parameters, states, transitions (data)
//   Animator.h         the component that plays it
#pragma once

#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"

namespace engine {

/// Registers "Animator" and its table's structs and enums with the reflection registry. Safe to
/// call more than once.
void RegisterAnimTypes();

}  // namespace engine
