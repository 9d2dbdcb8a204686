// Pointer events of the bot.
#include "game/bot/Finger.h"

#include "engine/core/World.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UiInput.h"

namespace game::bot {

// Turns the bot's gestures into pointer events injected into the UI input, while down_ and
// position_ mirror what was sent. Press lifts a finger that is still down, so each Down is paired
// with an Up. A tap is a Press that the next Update releases.
engine::ScreenSize Finger::screen() const { return world_.Module<engine::UiInput>().screenSize(); }

void Finger::Press(glm::vec2 at) {
    if (down_) Lift();
    world_.Module<engine::UiInput>().Inject(engine::PointerEvent::Down(at));
    down_ = true;
    position_ = at;
}

void Finger::MoveTo(glm::vec2 to) {
    if (!down_ || to == position_) return;
    world_.Module<engine::UiInput>().Inject(engine::PointerEvent::Move(to));
    position_ = to;
}

void Finger::Lift() {
    if (!down_) return;
    world_.Module<engine::UiInput>().Inject(engine::PointerEvent::Up(position_));
    down_ = false;
    // Also cancels a tap's pending release, so that Update cannot end a later press by mistake.
    liftNext_ = false;
}

void Finger::Tap(glm::vec2 at) {
    if (down_) return;
    Press(at);
    liftNext_ = true;
}

void Finger::Update() {
    if (liftNext_) Lift();
}

engine::GameObject* Finger::ReceiverAt(glm::vec2 at) const {
    const engine::UiInput& input = world_.Module<engine::UiInput>();
    engine::GameObject* hit = input.Raycast(at);
    return hit ? engine::UiInput::ReceiverFor(hit) : nullptr;
}

bool Finger::TapOn(const engine::RectNode& node, const engine::GameObject& receiver) {
    if (down_) return false;
    const engine::UiRect rect = node.screenRect();
    if (rect.IsEmpty()) return false;
    const glm::vec2 centre = rect.center();
    const engine::ScreenSize s = screen();
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x > s.width || centre.y > s.height) return false;
    // The raycast must reach the intended receiver, otherwise the tap would land on whatever
    // covers the control.
    if (ReceiverAt(centre) != &receiver) return false;
    Tap(centre);
    return true;
}

}  // namespace game::bot
