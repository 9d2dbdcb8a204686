// The steering area's press state: an invisible full-screen pointer target whose press the level
// controller waits for to start the run. The touch field that turns drags into steering derives
// from it and keeps these statics (FixedTouchField::Pressed, FixedTouchField::Flag).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class FixedTouchFieldBase : public engine::Component, public engine::PointerHandler {
public:
    /// A finger went down on the area and has not been lifted. Kept per world.
    static engine::WorldLocal<bool> Pressed;
    /// First-touch latch of the level controller: cleared at reset, set when the run starts.
    static engine::WorldLocal<bool> Flag;

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnDisable() override;
};

}  // namespace game
