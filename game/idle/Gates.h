// Small pieces of the idle market that react to the walking character (tag "Player"):
//   FinishGate    the exit gate; leaves the market once
//   SideRunGate   the bonus gate beside it: opens the side run whose turn it is, once
//   AutoGate      a door that opens as the character comes near and closes behind it
//   StuckHandler  a trigger inside a solid obstacle that lets the character through
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class C>
class TypeBuilder;
class Animator;
class Collider;
class TextMesh;
}  // namespace engine

namespace game {

class FinishGate : public engine::Component {
public:
    /// Armed when it first runs; the first entry disarms it.
    bool armed = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<FinishGate>& t);
};

// Stands from the second visit on (the first shows only the starter stall), its sign naming the
// side run it opens.
class SideRunGate : public engine::Component {
public:
    /// Shows the side run's title ("Wedding"); may be absent.
    engine::Ref<engine::TextMesh> sign;
    /// Armed when it first runs; the first entry disarms it.
    bool armed = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<SideRunGate>& t);
};

class AutoGate : public engine::Component {
public:
    /// Gets the triggers "Open" and "Close".
    engine::Ref<engine::Animator> DoorAnim;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<AutoGate>& t);
};

class StuckHandler : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<StuckHandler>& t);

private:
    /// The obstacle's solid collider, on the parent object.
    engine::Ref<engine::Collider> obstacle_;
};

}  // namespace game
