// Press, release and per-step drag of the steering area.
#include "game/runner/FixedTouchField.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Input.h"

namespace game {

// One value per world, shared by every instance of the field, so readers such as the runner need
// no reference to it.
engine::WorldLocal<glm::vec2> FixedTouchField::TouchDist{glm::vec2(0.0f)};

// On a 1000-pixel-wide screen a 100-pixel drag gives 0.1, so the same share of the screen steers
// equally at any resolution.
glm::vec2 FixedTouchField::NormTouchDist() {
    const engine::ScreenSize screen = engine::Screen::size();
    return TouchDist.value() / glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}
}  // namespace

void FixedTouchField::Start() { TouchDist = glm::vec2(0.0f); }

void FixedTouchField::OnEnable() { Show(Help, true); }

void FixedTouchField::OnPointerDown(const engine::PointerEvent& e) {
    if (e.pointerId != 0) return;
    Pressed = true;
    PointerId = e.pointerId;
    // Measuring starts at the press point; keeping the old value would turn the gap since the last
    // drag into one large jump.
    PointerOld = e.position;
    Show(Help, false);
}

void FixedTouchField::OnPointerUp(const engine::PointerEvent& e) {
    if (e.pointerId != 0) return;
    Pressed = false;
    Show(Help, true);
}

void FixedTouchField::FixedUpdate() {
    if (!Pressed) {
        TouchDist = glm::vec2(0.0f);
        return;
    }
    const glm::vec2 pointer = engine::Input::mousePosition();
    // A finger going from x 300 to 312 gives 12. PointerOld then becomes 312, so a still finger
    // gives 0 on the next step.
    TouchDist = pointer - PointerOld;
    if (isChangeInPos) PointerOld = pointer;
}

void FixedTouchField::Reflect(engine::TypeBuilder<FixedTouchField>& t) {
    t.Field("PointerOld", &FixedTouchField::PointerOld)
        .Field("PointerId", &FixedTouchField::PointerId)
        .Field("isChangeInPos", &FixedTouchField::isChangeInPos)
        .Field("Help", &FixedTouchField::Help);
}

}  // namespace game
