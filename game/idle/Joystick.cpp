// The on-screen joystick.
#include "game/idle/Joystick.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectNode.h"

namespace game {

void Joystick::Start() {
    // Lets Release touch the base and knob. OnDisable can come before Start, when restPosition_
    // has not been read yet and restoring it would move the base to the wrong place.
    started_ = true;
    if (engine::RectNode* base = Base.get()) {
        restPosition_ = base->anchoredPosition;
        if (hideWhenReleased) base->gameObject().SetActive(false);
    }
}

// A stick disabled while held would otherwise keep its last input, as the pointer-up might never
// reach it.
void Joystick::OnDisable() { Release(); }

// Returns false and leaves `area` untouched when this object has no RectNode or is not on a
// canvas; callers then ignore the event.
bool Joystick::ToArea(glm::vec2 screen, glm::vec2& area) const {
    const engine::RectNode* own = gameObject().GetComponent<engine::RectNode>();
    const engine::Canvas* canvas = own ? own->canvas() : nullptr;
    if (!canvas) return false;
    // The base is anchored at this area's bottom-left corner.
    area = canvas->ScreenToCanvas(screen) - own->rect().min;
    return true;
}

void Joystick::OnPointerDown(const engine::PointerEvent& e) {
    glm::vec2 at;
    if (!ToArea(e.position, at)) return;
    held_ = true;
    engine::RectNode* base = Base.get();
    if (base && floating) base->anchoredPosition = at;
    if (base) base->gameObject().SetActive(true);
    // A floating base has just moved under the finger, so the tilt starts at zero. A fixed base
    // keeps its place, and a press away from its middle tilts the stick at once.
    centre_ = base ? base->anchoredPosition : at;
    Track(e.position);
}

void Joystick::OnDrag(const engine::PointerEvent& e) {
    // Drags count only after a press that OnPointerDown accepted.
    if (held_) Track(e.position);
}

void Joystick::OnPointerUp(const engine::PointerEvent&) { Release(); }

void Joystick::Track(glm::vec2 screen) {
    glm::vec2 at;
    // A range of 0 or less would break the division below.
    if (!ToArea(screen, at) || range <= 0.0f) return;
    glm::vec2 tilt = (at - centre_) / range;
    const float length = glm::length(tilt);
    // With range 100, a finger at (30, 40) from the centre gives tilt (0.3, 0.4). At (300, 400)
    // the length is 5, so the tilt is cut to (0.6, 0.8) and the knob stops at (60, 80).
    if (length > 1.0f) tilt /= length;
    if (engine::RectNode* knob = Knob.get()) knob->anchoredPosition = tilt * range;
    // The dead zone affects the input only; the knob still follows the finger inside it.
    input_ = glm::length(tilt) < deadZone ? glm::vec2(0.0f) : tilt;
}

void Joystick::Release() {
    held_ = false;
    // Cleared before the started_ check, so the input is zero after every release, even one that
    // comes before Start.
    input_ = glm::vec2(0.0f);
    if (!started_) return;
    if (engine::RectNode* knob = Knob.get()) knob->anchoredPosition = glm::vec2(0.0f);
    if (engine::RectNode* base = Base.get()) {
        base->anchoredPosition = restPosition_;
        if (hideWhenReleased) base->gameObject().SetActive(false);
    }
}

void Joystick::Reflect(engine::TypeBuilder<Joystick>& t) {
    t.Field("Base", &Joystick::Base)
        .Field("Knob", &Joystick::Knob)
        .Field("range", &Joystick::range)
        .Field("deadZone", &Joystick::deadZone)
        .Field("floating", &Joystick::floating)
        .Field("hideWhenReleased", &Joystick::hideWhenReleased);
}

}  // namespace game
