// Press state of the steering area.
#include "game/core/FixedTouchFieldBase.h"

namespace game {

engine::WorldLocal<bool> FixedTouchFieldBase::Pressed{false};
engine::WorldLocal<bool> FixedTouchFieldBase::Flag{false};

void FixedTouchFieldBase::OnPointerDown(const engine::PointerEvent&) { Pressed = true; }
void FixedTouchFieldBase::OnPointerUp(const engine::PointerEvent&) { Pressed = false; }
// A lifted area cannot hold a finger.
void FixedTouchFieldBase::OnDisable() { Pressed = false; }

}  // namespace game
