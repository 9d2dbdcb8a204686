// Components of the sample scenes that show the engine working before the game's own scenes
// exist: a heartbeat that proves the loop and the save file are alive.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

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

void RegisterDemoTypes();

}  // namespace demo
