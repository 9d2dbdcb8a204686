// The on-screen joystick of the idle market: a full-screen touch area with a base and a knob.
// The base jumps to where the finger goes down; dragging moves the knob up to `range` canvas
// units away, which reads as axes in -1..1. A small tilt inside the dead zone reads as zero.
//
//   Joystick (full-screen RectNode, transparent Image: takes the pointer)
//     Base  (RectNode, ring Image)
//       Knob (RectNode, circle Image)
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
template <class C>
class TypeBuilder;
class RectNode;
}  // namespace engine

namespace game {

class Joystick : public engine::Component, public engine::PointerHandler {
public:
    /// The ring that follows the press; anchored at its parent's bottom-left corner.
    engine::Ref<engine::RectNode> Base;
    /// The knob inside the ring; anchored at the ring's centre.
    engine::Ref<engine::RectNode> Knob;
    /// Canvas units from the centre to full tilt. 160 by default.
    float range = 160.0f;
    /// Tilt (0..1 of full) that still reads as zero. 0.1 by default.
    float deadZone = 0.1f;
    /// The base moves to the press point (true, the default) or stays where it was placed.
    bool floating = true;
    /// The base is hidden while the stick is released. False by default.
    bool hideWhenReleased = false;

    /// Axes in -1..1; right and up are positive.
    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    /// (Horizontal, Vertical), never longer than 1.
    glm::vec2 Direction() const { return input_; }
    bool isHeld() const { return held_; }

    void Start() override;
    void OnDisable() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

    static void Reflect(engine::TypeBuilder<Joystick>& t);

private:
    /// A screen point in the canvas space the base is placed in; false without a canvas.
    bool ToArea(glm::vec2 screen, glm::vec2& area) const;
    void Track(glm::vec2 screen);
    void Release();

    glm::vec2 input_{0.0f};
    glm::vec2 centre_{0.0f};
    glm::vec2 restPosition_{0.0f};
    bool held_ = false;
    bool started_ = false;
};

}  // namespace game
