// The steering area: an invisible full-screen pointer target. It publishes whether a finger is
// down on it and how far the finger moved during the last physics step; the runner steers from
// that and the level controller starts the run on the first press. Only the primary pointer
// steers (one finger, like a phone with multi-touch off).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/FixedTouchFieldBase.h"

namespace engine {
template <class C>
class TypeBuilder;
}

namespace game {

class FixedTouchField : public FixedTouchFieldBase {
public:
    /// Screen pixels the finger moved during the last physics step (x right, y down); (0, 0)
    /// while not pressed.
    static engine::WorldLocal<glm::vec2> TouchDist;
    /// TouchDist as fractions of the screen width and height.
    static glm::vec2 NormTouchDist();

    /// Screen pixels the next movement is measured from.
    glm::vec2 PointerOld{0.0f};
    /// The pointer that pressed the area.
    int PointerId = 0;
    /// True (the default): PointerOld follows the finger every step, so TouchDist is the movement
    /// per step. False: TouchDist is the distance from the press point.
    bool isChangeInPos = true;
    /// Hint (a hand icon) shown while the area is not pressed; may be absent.
    engine::Ref<engine::GameObject> Help;

    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

    static void Reflect(engine::TypeBuilder<FixedTouchField>& t);
};

}  // namespace game
