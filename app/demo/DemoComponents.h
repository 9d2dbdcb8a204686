// Components of the sample scenes that show the engine working before the game's own scenes
// exist: a heartbeat that proves the loop and the save file are alive, and the pieces of the
// physics demo (a body that slides down a ramp through triggers that open a door).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneEvent.h"

namespace demo {

/// Logs when it starts (with how many times the sample has run, kept in the save file) and
/// then every `interval` seconds of game time.
class Heartbeat : public engine::Component {
public:
    float interval = 1.0f;  ///< seconds between lines
    std::string message = "alive";

    static void Reflect(engine::TypeBuilder<Heartbeat>& t);
    void Start() override;
    void Update() override;

private:
    float nextBeat_ = 0.0f;
};

/// Logs every trigger enter and exit on its object, and runs `onEnter` when something tagged
/// `reactTo` comes in.
class TriggerReporter : public engine::Component {
public:
    std::string reactTo = "Player";
    engine::SceneEvent onEnter;

    static void Reflect(engine::TypeBuilder<TriggerReporter>& t);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

/// A door that rises by `height` over `duration` when opened, once.
class TweenedDoor : public engine::Component {
public:
    float height = 3.0f;
    float duration = 0.8f;
    std::string ease = "OutBack";

    static void Reflect(engine::TypeBuilder<TweenedDoor>& t);
    void Open();

private:
    bool opened_ = false;
};

/// Keeps its rigid body moving forward (+z) at `speed`, leaving gravity and the ground the
/// rest, like a runner that never stops.
class KeepForwardSpeed : public engine::Component {
public:
    float speed = 4.0f;

    static void Reflect(engine::TypeBuilder<KeepForwardSpeed>& t);
    void FixedUpdate() override;
};

void RegisterDemoTypes();

}  // namespace demo
