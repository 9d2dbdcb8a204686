// Pointer events as the UI routes them, and the mixin that components implement to receive them
// (buttons, the steering area).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

enum class PointerEventKind { Down, Up, Move };

/// One pointer event. Whoever injects it sets kind, pointerId and position; routing fills in
/// the rest before handlers see it.
struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    /// 0 is the primary pointer: the mouse, or the first finger.
    int pointerId = 0;
    /// Screen pixels, origin at the top-left corner, y downwards.
    glm::vec2 position{0.0f};

    // Filled in by routing.
    /// Pixels moved since this pointer's previous event.
    glm::vec2 delta{0.0f};
    /// Where this pointer last went down, in screen pixels.
    glm::vec2 pressPosition{0.0f};
    /// The raycast target under the pointer at this event (null over nothing). Valid for the call.
    GameObject* hit = nullptr;

    static PointerEvent Down(glm::vec2 p, int id = 0) { return {PointerEventKind::Down, id, p}; }
    static PointerEvent Up(glm::vec2 p, int id = 0) { return {PointerEventKind::Up, id, p}; }
    static PointerEvent Move(glm::vec2 p, int id = 0) { return {PointerEventKind::Move, id, p}; }
};

/// Mix into a Component to receive pointer events. The topmost raycast target under a pointer
/// picks the receiver: the nearest object at or above it (up to its canvas) with an enabled
/// component implementing this. That object gets Down, then Drag for each move while held, then
/// Up wherever the pointer is released, and Click when the release is over it again.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) { (void)e; }
    virtual void OnPointerUp(const PointerEvent& e) { (void)e; }
    virtual void OnPointerClick(const PointerEvent& e) { (void)e; }
    virtual void OnDrag(const PointerEvent& e) { (void)e; }
};

}  // namespace engine
