// The bot's one finger on the screen. Everything it does goes through the UI's pointer input,
// queued at the end of a frame and routed at the start of the next, exactly like a person's
// touches: press, drag, lift, or a tap (press, then lift a frame later).
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
class RectNode;
class World;
}  // namespace engine

namespace game::bot {

class Finger {
public:
    explicit Finger(engine::World& world) : world_(world) {}

    bool down() const { return down_; }
    /// Screen pixels, origin top-left, y down.
    glm::vec2 position() const { return position_; }
    engine::ScreenSize screen() const;

    void Press(glm::vec2 at);
    void MoveTo(glm::vec2 to);
    void Lift();
    /// A press now and the lift on the next call of Update; nothing while the finger is down.
    void Tap(glm::vec2 at);
    /// Lifts a tap's finger; call once a frame before deciding anything else.
    void Update();
    /// A tap is still waiting for its lift.
    bool tapping() const { return liftNext_; }

    /// What a press at `at` reaches: the object whose pointer handler takes it (nullptr over
    /// nothing that takes pointers).
    engine::GameObject* ReceiverAt(glm::vec2 at) const;
    /// Taps the middle of `node` if a press there reaches `receiver`; false (and no tap) when
    /// something covers it, it is off screen, or the finger is busy.
    bool TapOn(const engine::RectNode& node, const engine::GameObject& receiver);

private:
    engine::World& world_;
    bool down_ = false;
    bool liftNext_ = false;
    glm::vec2 position_{0.0f};
};

}  // namespace game::bot
